// Control taps as knocks against a real X server: keys typed through XTest reach the session's key
// listener, one tap toggles the island after the counting window, two quick taps lock, and a
// chord or a held Control count for nothing.
#include "desktop/Knock.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "support/OffMain.h"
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

// Runs xdotool while the event loop keeps turning; false when it failed.
bool xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("xdotool"), args);
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 10000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Taps of the left Control key straight through XTest, each press and release sent together, so a
// busy machine cannot stretch a tap past the hold limit between them (as a helper program's own
// pause between them can).
bool tapControl(int taps = 1) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const uint8_t control = 37; // the X server's usual keycode of the left Control
    for (int i = 0; i < taps; ++i) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, control, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, control, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // A round trip, so the server has taken the keys before the connection goes.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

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
