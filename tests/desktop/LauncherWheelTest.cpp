// The launcher wheel's panel: shown under the notch once its list is read, Escape closes it and
// goes no further, and it stays away while the setting is off.
#include "desktop/LauncherWheel.h"
#include "desktop/WheelView.h"

#include "core/NotchModel.h"
#include "platform/files/Defaults.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

// Covers both sides of the setting in one run: while it is off, show() must leave panel() null,
// and once it is on, the same call brings the panel up without any restart.
TEST(LauncherWheel, ShowsUnderTheNotchAndEscapeCloses) {
    Defaults::shared().set("launcherWheel", false);
    LauncherWheel::setPinnedApps([] { return QStringList{"/nowhere/pinned.desktop"}; });
    LauncherWheel::show();
    // Queued work gets a turn first, so a panel that was merely posted for later would be caught
    // by the null check.
    QCoreApplication::processEvents();
    EXPECT_EQ(LauncherWheel::panel(), nullptr) << "off: nothing shows";

    Defaults::shared().set("launcherWheel", true);
    LauncherWheel::show();
    // The list is read before the panel exists, so the test waits up to 5 s. It asserts because
    // panel is dereferenced below.
    ASSERT_TRUE(QTest::qWaitFor([] { return LauncherWheel::panel() != nullptr; }, 5000));
    QWidget* panel = LauncherWheel::panel();
    const NotchModel& model = NotchModel::shared();
    EXPECT_EQ(panel->size(), QSize(340, 340));
    // 170 is half the panel's width of 340, which centres it on the screen.
    EXPECT_EQ(panel->x(), int(model.screen().center().x() - 170));
    EXPECT_EQ(panel->y(), int(model.screen().top() + model.notch().height() + 6));
    const WheelView* view = panel->findChild<WheelView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->apps().isEmpty());
    EXPECT_EQ(view->apps().first().id, "/nowhere/pinned.desktop") << "the pinned entry first";

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &other);
    EXPECT_EQ(LauncherWheel::panel(), panel) << "other keys leave it open";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and leaves the event with the caller, so both its accepted flag
    // and the closed panel can be checked straight after.
    QCoreApplication::sendEvent(panel, &escape);
    EXPECT_TRUE(escape.isAccepted()) << "Escape is taken by the wheel";
    EXPECT_EQ(LauncherWheel::panel(), nullptr);
    LauncherWheel::hide();
}
