// A message banner coming up must not take the keyboard: on a real X server with openbox, typing
// into another program's field goes on landing there while the banner shows. The parent test
// starts Xvfb and openbox and runs the X11 half in a child process.
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "notifications/BannerMirror.h"
#include "notifications/BannerView.h"
#include "platform/files/Defaults.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

TEST(PeerBannerFocusX11, AMessageBannerLeavesTypingWhereItWas) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerBannerFocusX11.DISABLED_InsideX");
}

TEST(PeerBannerFocusX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    Defaults::shared().remove("showOn");
    QLineEdit other;
    other.setWindowTitle("Typing here");
    other.setGeometry(300, 400, 300, 40);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }, 10000))
        GTEST_SKIP() << "the window manager gave the test window no keyboard";

    NotchModel& model = NotchModel::shared();
    NotchPanel panel(model);
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    BannerMirror::Banner banner;
    banner.app = "Messages";
    banner.title = "Ann";
    banner.body = "on my way";
    banner.date = QDateTime::currentDateTime();
    BannerMirror::shared().show(banner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.findChild<BannerView*>() != nullptr; }, 10000));
    EXPECT_FALSE(panel.isKey());

    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "20", "abc"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.text() == "abc"; }, 10000)) << other.text().toStdString();
    EXPECT_TRUE(panel.findChild<BannerView*>()->replyField()->text().isEmpty());
    EXPECT_FALSE(panel.isKey());
}
