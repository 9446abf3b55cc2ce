// The notification reader against a real session bus: a private dbus-daemon, a notification
// server (python3-dbusmock's) and notify-send. The monitor only reads: the sender still gets its
// answer, and the monitor stays connected through a run of notifications.
#include "notifications/BannerMirror.h"
#include "platform/files/Defaults.h"
#include "platform/session/NotificationMonitor.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the first Python that can import dbusmock, or an empty string. The system's own is tried
// first because distribution packages install the module there, and another python3 earlier in the
// path may not see it.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        // findExecutable() gives an empty string when there is no python3 in the path.
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        // Runs the import and waits for it. A crash or a failed start gives a negative result, so
        // only 0 counts as found.
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

// Returns the program's exit code, or -1 if it didn't start, crashed or ran longer than 10 s. It
// blocks the calling thread until then.
int notifySend(const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("notify-send"), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        return -1;
    }
    // An exit code means something only after a normal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class NotificationPeer : public ::testing::Test {
protected:
    // The order matters: the bus first, then the tools, then the server that needs both. A missing
    // tool skips the test rather than failing it, and a skip here keeps the test body from
    // running.
    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private bus: " << why.toStdString();
        if (QStandardPaths::findExecutable("notify-send").isEmpty()) GTEST_SKIP() << "notify-send is not installed";
        const QString python = mockPython();
        if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
        // Sends the server's error output to the test's own, so a failed start can be read there.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(python, {"-m", "dbusmock", "--session", "--template", "notification_daemon"});
        ASSERT_TRUE(server.waitForStarted(5000));
        QDBusConnection c = QDBusConnection::connectToBus(bus.address(), "notification-peer");
        // waitForStarted() only says that the process exists. Notifications can be answered once
        // the server owns its name on the bus, so that is what is waited for.
        if (!QTest::qWaitFor(
                [&] { return c.interface()->isServiceRegistered("org.freedesktop.Notifications").value(); }, 10000))
            GTEST_SKIP() << "the notification server stand-in did not start";
    }
    // Runs after a skipped SetUp as well; on a server that was never started these calls do
    // nothing.
    void TearDown() override {
        server.terminate();
        if (!server.waitForFinished(3000)) server.kill();
    }

    // Declared before the server, so it is destroyed after it.
    PrivateBus bus;
    QProcess server;
};

TEST_F(NotificationPeer, SeesEveryNotifyAndTheSenderStillGetsItsAnswer) {
    NotificationMonitor monitor;
    // The spies are set before start(), so neither signal can be missed.
    QSignalSpy started(&monitor, &NotificationMonitor::started);
    QSignalSpy failed(&monitor, &NotificationMonitor::failed);
    QList<NotificationMonitor::Posted> seen;
    QObject::connect(&monitor, &NotificationMonitor::posted,
                     [&seen](const NotificationMonitor::Posted& p) { seen << p; });
    monitor.start();
    // Waits for either signal, so a refusal shows at once with its own text instead of as a
    // timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 10000));
    ASSERT_TRUE(failed.isEmpty()) << failed.first().first().toString().toStdString();

    // notify-send waits for the server's reply to its call, so 0 here also shows that the monitor
    // didn't take the answer from the sender.
    EXPECT_EQ(notifySend({"-a", "Slack", "Build finished", "All tests <b>passed</b>"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 5000));
    EXPECT_EQ(seen.first().app, "Slack");
    EXPECT_EQ(seen.first().summary, "Build finished");
    // The monitor passes the body on with its markup; turning it into plain text is the mirror's
    // work.
    EXPECT_EQ(seen.first().body, "All tests <b>passed</b>");

    // A run of notifications: every one answered, every one seen, the monitor never dropped.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(notifySend({"-a", "Mail", QString::number(i)}), 0) << i;
    // The first notification plus the run of 50.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 51; }, 10000)) << seen.size();
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(monitor.running());
    monitor.stop();
    EXPECT_FALSE(monitor.running());
}

// The worker sleeps on the bus socket: what arrives is still seen, and a bus that goes away is
// reported once.
TEST_F(NotificationPeer, TheEndOfTheBusIsReportedOnce) {
    NotificationMonitor monitor;
    QSignalSpy started(&monitor, &NotificationMonitor::started);
    QSignalSpy failed(&monitor, &NotificationMonitor::failed);
    QStringList posted;
    QObject::connect(&monitor, &NotificationMonitor::posted,
                     [&posted](const NotificationMonitor::Posted& p) { posted << p.summary; });
    monitor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 10000));
    ASSERT_TRUE(failed.isEmpty()) << failed.first().first().toString().toStdString();
    ASSERT_EQ(notifySend({"-a", "Mail", "one"}), 0);
    // Shows the monitor was really receiving before the bus goes, so what follows is the loss of a
    // working connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.isEmpty(); }, 10000));
    EXPECT_EQ(posted, QStringList{"one"});

    bus.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 10000));
    EXPECT_EQ(failed.first().first().toString(), QString("The session bus dropped notification monitoring"));
    // Leaves real time for a second report to turn up before they are counted.
    QTest::qWait(200);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_FALSE(monitor.running());
}

TEST_F(NotificationPeer, AStopEndsTheIdleWorker) {
    NotificationMonitor monitor;
    QSignalSpy started(&monitor, &NotificationMonitor::started);
    monitor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 10000));
    // Returns only once the worker has ended, which no message wakes here.
    monitor.stop();
    EXPECT_FALSE(monitor.running());
    monitor.start();
    // The same monitor can be started again after a stop; the spy still holds the first signal, so
    // the second makes two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.size() == 2; }, 10000));
}

TEST_F(NotificationPeer, TheMirrorKeepsOtherProgramsNotificationsAsPlainText) {
    Defaults::shared().set("notifications.mirror", true);
    BannerMirror mirror;
    mirror.sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mirror.reading(); }, 5000));
    // Reading starts once the bus has said yes: send until the first one is seen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Our own goes out ahead of the other in each round, so it has its chance to enter the
            // history before the wait ends.
            notifySend({"-a", "Lumbra", "Our own", "never mirrored"});
            notifySend({"-a", "Slack", "<i>Deploy</i>", "Tom &amp; Jerry"});
            return !mirror.history().isEmpty();
        },
        10000));
    for (const BannerMirror::Banner& b : mirror.history()) EXPECT_NE(b.app, "Lumbra");
    // The whole path is covered here, from the bus to the history: the tags are gone and the
    // entity is decoded.
    EXPECT_EQ(mirror.history().first().title, "Deploy");
    EXPECT_EQ(mirror.history().first().body, "Tom & Jerry");

    // Switched off, it stops reading.
    Defaults::shared().set("notifications.mirror", false);
    // The new setting is written first, as sync() is the call that brings the reading in line with
    // it.
    mirror.sync();
    EXPECT_FALSE(mirror.reading());
}

TEST(NotificationMonitor, WithoutABusItSaysSo) {
    NotificationMonitor monitor;
    QSignalSpy failed(&monitor, &NotificationMonitor::failed);
    // The address is given outright, so the result doesn't depend on a session bus running on the
    // machine. start() itself returns, and the failure comes as a signal.
    monitor.start("unix:path=/nonexistent/bus-socket");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000));
    EXPECT_TRUE(failed.first().first().toString().startsWith("Can't reach the session bus"))
        << failed.first().first().toString().toStdString();
    // A failed start must not leave the monitor marked as running.
    EXPECT_FALSE(monitor.running());
}

} // namespace
