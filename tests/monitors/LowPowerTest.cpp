// Low Power Mode on power-profiles-daemon: python3-dbusmock's power_profiles_daemon template on a
// private bus, and no daemon at all.
#include "monitors/LowPower.h"

#include "platform/files/Defaults.h"
#include "platform/session/PowerProfiles.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kService = "net.hadess.PowerProfiles";
const QString kPath = "/net/hadess/PowerProfiles";
const QString kKey = "battery.lowPowerMode";

// The daemon is left to each test, which picks the profile it starts with or runs without one. The
// bus is new for every test, but the defaults are the shared instance, so a value set here
// outlives the test that set it.
struct Profiles : ::testing::Test {
    PrivateBus bus;
    QProcess mock;
    QDBusConnection conn{QString()};
    Defaults& d = Defaults::shared();

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        conn = QDBusConnection::connectToBus(bus.address(), "low-power-test");
        ASSERT_TRUE(conn.isConnected());
        registerSettingDefaults();
    }
    void TearDown() override {
        // Does nothing if the test never started a daemon or has already stopped it.
        stopDaemon();
        QDBusConnection::disconnectFromBus("low-power-test");
    }
    void startDaemon(const QString& profile) {
        if (QProcess::execute("/usr/bin/python3", {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The template takes its starting state as JSON, so startDaemon("balanced") passes
        // {"ActiveProfile": "balanced"}.
        mock.start("/usr/bin/python3", {"-m", "dbusmock", "--session", "--template", "power_profiles_daemon",
                                        "--parameters", "{\"ActiveProfile\": \"" + profile + "\"}"});
        ASSERT_TRUE(mock.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kService).value(); }, 10000));
    }
    void stopDaemon() {
        if (mock.state() == QProcess::NotRunning) return;
        mock.terminate();
        if (!mock.waitForFinished(3000)) mock.kill();
    }
    // Asks the daemon directly instead of going through PowerProfiles, so the tests compare with
    // what the daemon really holds. An error reply gives an empty string, which matches no
    // expected profile.
    QString daemonProfile() {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
        m.setArguments({kService, "ActiveProfile"});
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }
    // A change from the system's own controls.
    void systemSets(const QString& profile) {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Set");
        // Properties.Set takes its value as a D-Bus variant. Without the QDBusVariant wrapper the
        // profile would go out as a plain string and the signature would not match.
        m.setArguments({kService, "ActiveProfile", QVariant::fromValue(QDBusVariant(profile))});
        ASSERT_NE(conn.call(m, QDBus::Block, 5000).type(), QDBusMessage::ErrorMessage);
    }
    static void started(LowPower::Mirror& mirror, PowerProfiles& profiles) {
        QSignalSpy ready(&profiles, &PowerProfiles::ready);
        mirror.start();
        // The signal may already have come during start, and wait only sees later ones, so the
        // count is checked first.
        ASSERT_TRUE(ready.count() > 0 || ready.wait(5000));
        // After ready the mirror has a known state even when no daemon answered; the test without
        // a daemon passes through here as well.
        ASSERT_TRUE(mirror.last().has_value());
    }
    // Flips the setting as the settings window does: the hub then calls sync.
    void flip(LowPower::Mirror& mirror, bool on) {
        d.set(kKey, on);
        mirror.sync();
    }
};

// Follows one mirror through start, switching from the setting, switching from the system, and the
// setting again. The request count tells the mirror's own requests from changes it merely
// followed.
TEST_F(Profiles, MirrorsTheDaemonBothWays) {
    startDaemon("performance");
    PowerProfiles profiles(conn);
    LowPower::Mirror mirror(d, profiles);
    d.set(kKey, true); // a stale setting from an earlier run
    mirror.sync();
    EXPECT_EQ(mirror.requests(), 0) << "before start nothing is asked";
    started(mirror, profiles);
    EXPECT_FALSE(d.boolValue(kKey)) << "the system's state wins at start";

    flip(mirror, true);
    // The request is still under way when sync returns, so the daemon's profile may be read only
    // once applying has ended.
    EXPECT_TRUE(mirror.applying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mirror.applying(); }, 5000));
    EXPECT_EQ(daemonProfile(), "power-saver");
    EXPECT_TRUE(d.boolValue(kKey));

    flip(mirror, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mirror.applying(); }, 5000));
    EXPECT_EQ(daemonProfile(), "performance") << "off goes back to the profile before";
    // One request for on and one for off; taking over the state at start cost none.
    EXPECT_EQ(mirror.requests(), 2);

    // The system switches by itself: the setting follows, and nothing is asked of the daemon.
    systemSets("power-saver");
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.boolValue(kKey); }, 5000));
    // The setting and the last known state are now both on, so this pass has nothing to ask.
    // Treating the followed change as a user's flip would send a third request.
    mirror.sync(); // the hub's pass after that write
    systemSets("balanced");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.boolValue(kKey); }, 5000));
    mirror.sync();
    EXPECT_EQ(mirror.requests(), 2);
    flip(mirror, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mirror.applying(); }, 5000));
    flip(mirror, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mirror.applying(); }, 5000));
    // The profile to return to is the latest one before power-saver, not the first ever seen: the
    // daemon began with performance, but the system chose balanced before this last flip.
    EXPECT_EQ(daemonProfile(), "balanced");
}

// The setting turns on at start because the daemon is already in power-saver, so the sync that
// follows finds both sides equal.
TEST_F(Profiles, AlreadyInTheWantedStateAsksNothing) {
    startDaemon("power-saver");
    PowerProfiles profiles(conn);
    LowPower::Mirror mirror(d, profiles);
    started(mirror, profiles);
    EXPECT_TRUE(d.boolValue(kKey));
    mirror.sync();
    EXPECT_EQ(mirror.requests(), 0);
}

TEST_F(Profiles, AFailedRequestPutsTheSettingBack) {
    startDaemon("balanced");
    PowerProfiles profiles(conn);
    LowPower::Mirror mirror(d, profiles);
    started(mirror, profiles);
    // Must come after started, so that the mirror already knows the state it has to fall back to,
    // here off.
    stopDaemon(); // the request then finds no one to answer
    flip(mirror, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mirror.applying(); }, 10000));
    EXPECT_FALSE(d.boolValue(kKey));
    // The last known state has to go back along with the setting; if the two differed, the next
    // sync would take it for a new flip.
    EXPECT_EQ(mirror.last(), false);
}

TEST_F(Profiles, WithoutADaemonEveryRequestReverts) {
    PowerProfiles profiles(conn);
    LowPower::Mirror mirror(d, profiles);
    started(mirror, profiles);
    EXPECT_FALSE(d.boolValue(kKey));
    EXPECT_FALSE(profiles.active());
    flip(mirror, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mirror.applying(); }, 5000));
    EXPECT_FALSE(d.boolValue(kKey));
    // A request counts even when there is no daemon to carry it out, and putting the setting back
    // does not add another.
    EXPECT_EQ(mirror.requests(), 1);
}

} // namespace
