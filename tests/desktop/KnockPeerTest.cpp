// Control taps as knocks against a real X server: keys typed through XTest reach the session's key
// listener, one tap toggles the island after the counting window, two quick taps lock, and a
// chord or a held Control count for nothing.
#include "desktop/Knock.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "support/OffMain.h"
#include "support/X11Input.h"
#include "support/XvfbSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
constexpr uint8_t kControl = 37; // the X server's usual keycode of the left Control
bool tapControl(int taps = 1) { return tapKeycode(kControl, taps); }
bool xdotool(const QStringList& args) { return runX11Tool("xdotool", args); }
} // namespace

TEST(KnockX11, ControlTapsRunTheirActions) { LUMBRA_RUN_IN_X11_CHILD("KnockX11.DISABLED_InsideX"); }

TEST(KnockX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
        std::printf("LUMBRA-SKIP: xdotool is not installed\n");
        return;
    }
    Defaults d{QString()};
    d.set("knock.enabled", true);
    d.set("knock.source", "Modifier Key");
    int locks = 0;
    Knock::setAction("Lock Screen", [&locks] { ++locks; });
    Knock knock(d, Knock::systemParts());
    knock.sync();
    ASSERT_EQ(knock.source(), Knock::Source::Modifier);
    NotchModel& island = NotchModel::shared();
    island.close();

    // One tap: the island opens once the window after it has passed.
    ASSERT_TRUE(tapControl());
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return island.isOpen(); }, 5000));
    EXPECT_GE(since.elapsed(), 350) << "the counting window waits for a second knock";
    EXPECT_EQ(knock.detected(), 1);
    ASSERT_TRUE(tapControl());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !island.isOpen(); }, 5000)) << "the next tap closes it";

    // Two quick taps lock.
    ASSERT_TRUE(tapControl(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return locks == 1; }, 5000));
    EXPECT_EQ(knock.detected(), 4);
    EXPECT_FALSE(island.isOpen());

    // A chord and a held Control, each followed by one tap that shows it was the only knock.
    const QList<QStringList> nothing = {{"key", "ctrl+c"},
                                        {"keydown", "Control_L", "sleep", "0.4", "keyup", "Control_L"}};
    for (const QStringList& input : nothing) {
        const int before = knock.detected();
        ASSERT_TRUE(xdotool(input));
        ASSERT_TRUE(tapControl());
        ASSERT_TRUE(QTest::qWaitFor([&] { return island.isOpen(); }, 5000)) << input.join(' ').toStdString();
        EXPECT_EQ(knock.detected(), before + 1) << input.join(' ').toStdString();
        island.close();
    }
    EXPECT_EQ(locks, 1);
}
