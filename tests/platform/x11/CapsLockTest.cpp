// Caps Lock from the X keyboard state, against a private Xvfb server driven by xdotool.
#include "platform/x11/CapsLock.h"
#include "support/OffMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct PeerXvfbCapsLock : ::testing::Test {
    QProcess server;
    QByteArray display;

    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
        // A display number of our own; the lock file shows one that is taken.
        for (int n = 200 + getpid() % 400, tries = 0; tries < 20; ++n, ++tries) {
            if (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n))) continue;
            display = ":" + QByteArray::number(n);
            server.start(xvfb, {QString::fromLatin1(display), "-nolisten", "tcp", "-screen", "0", "640x480x24"});
            if (!server.waitForStarted(5000)) GTEST_SKIP() << "Xvfb did not start";
            if (QTest::qWaitFor(
                    [&] {
                        return QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) ||
                               server.state() == QProcess::NotRunning;
                    },
                    10000) &&
                server.state() == QProcess::Running)
                return;
            server.kill();
            server.waitForFinished(2000);
        }
        GTEST_SKIP() << "no free X display for Xvfb";
    }
    void TearDown() override {
        if (server.state() == QProcess::NotRunning) return;
        server.terminate();
        if (!server.waitForFinished(3000)) server.kill();
        server.waitForFinished(2000);
    }
    void pressCapsLock() {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        xdotool.setProcessEnvironment(env);
        xdotool.start("xdotool", {"key", "Caps_Lock"});
        ASSERT_TRUE(xdotool.waitForFinished(10000));
        ASSERT_EQ(xdotool.exitCode(), 0);
    }
};

} // namespace

TEST_F(PeerXvfbCapsLock, FollowsTheKeyboard) {
    CapsLock caps(display);
    ASSERT_TRUE(QTest::qWaitFor([&] { return caps.state().has_value(); }, 10000));
    EXPECT_EQ(caps.state(), false);
    QList<bool> changes;
    QObject::connect(&caps, &CapsLock::stateChanged, [&](bool on) { changes << on; });
    pressCapsLock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return caps.state() == true; }, 5000));
    pressCapsLock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return caps.state() == false; }, 5000));
    EXPECT_EQ(changes, (QList<bool>{true, false}));
}

TEST(CapsLock, WithoutADisplayTheStateIsUnknown) {
    CapsLock none{QByteArray()};
    settleWorkers(); // any opening of a display would have answered by now
    EXPECT_FALSE(none.state());
    // The program on a platform other than xcb (the tests run offscreen) never knows it.
    CapsLock::shared();
    settleWorkers();
    EXPECT_FALSE(CapsLock::shared().state());
}
