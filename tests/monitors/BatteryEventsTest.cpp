// Power changes announced by UPower's display device poll the battery at once: against the upower
// stand-in of python3-dbusmock on a private bus.
#include "monitors/Battery.h"
#include "platform/session/UPower.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs a private bus and a mock UPower, then checks how power signals turn into battery polls and
// how the display device's times are read. The fixture owns the bus, the mock process and one
// named connection, which serves both for listening to signals and for changing the mock's
// properties. In the first test a signal passes from the mock over the bus to PowerEvents, and
// from there to Battery::poll. Signals from different senders are told apart by counting, so the
// waits must come in the order shown.
const QString kPython = "/usr/bin/python3"; // the one with dbusmock
const QString kProperties = "org.freedesktop.DBus.Properties";

struct UPowerPeer : ::testing::Test {
    PrivateBus bus;
    std::unique_ptr<QProcess> mock;
    // Starts as an unconnected placeholder, since a QDBusConnection needs a name. SetUp replaces
    // it once the bus has an address.
    QDBusConnection conn{QString()};

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        // The skip returns from SetUp at once, so conn stays unconnected and mock stays null.
        if (QProcess::execute(kPython, {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "upower-test");
        ASSERT_TRUE(conn.isConnected());
        mock = std::make_unique<QProcess>();
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->start(kPython, {"-m", "dbusmock", "--session", "--template", "upower"});
        ASSERT_TRUE(mock->waitForStarted(5000));
        // A started process does not own its bus name yet. Calls made before the name is
        // registered would fail, so this waits up to ten seconds for it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(UPower::kService).value(); }, 10000));
    }
    // Runs after a skipped SetUp too, hence the null check. A mock that ignores the polite stop
    // for three seconds is killed.
    void TearDown() override {
        if (mock) {
            mock->terminate();
            if (!mock->waitForFinished(3000)) mock->kill();
        }
        QDBusConnection::disconnectFromBus("upower-test");
    }
    // Sets display-device properties through the stand-in, which announces each one apart.
    void setDisplay(const QVariantMap& properties) {
        QDBusMessage m = QDBusMessage::createMethodCall(UPower::kService, "/org/freedesktop/UPower",
                                                        "org.freedesktop.DBus.Mock", "SetDeviceProperties");
        m << QVariant::fromValue(QDBusObjectPath(UPower::kDisplayDevice)) << properties;
        // Blocks until the mock has answered. A failed assertion here leaves only this helper, and
        // the calling test goes on.
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
};

} // namespace

TEST_F(UPowerPeer, ADisplayDeviceChangePollsOnceAndAStrangerNever) {
    PowerEvents events;
    ASSERT_TRUE(events.watchUPower(conn));
    Battery b(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/discharging"));
    QObject::connect(&events, &PowerEvents::changed, &b, &Battery::poll);
    // The first reading must be in before the counter is attached, so that polls starts from a
    // settled model.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
    int polls = 0, news = 0;
    b.onChange = [&](auto, auto) { ++polls; };
    // Signals are counted apart from polls, so a wrongly accepted signal shows even if it led to
    // no extra reading.
    QObject::connect(&events, &PowerEvents::changed, [&] { ++news; });

    setDisplay({{"Percentage", 46.0}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls == 1; }, 5000));
    EXPECT_EQ(news, 1);

    // The same signal from another connection than UPower's.
    const QDBusConnection stranger = QDBusConnection::connectToBus(bus.address(), "stranger");
    // Path, interface and member are the same as in a real change, which leaves the sender as the
    // only difference.
    QDBusMessage fake = QDBusMessage::createSignal(UPower::kDisplayDevice, kProperties, "PropertiesChanged");
    fake << QStringLiteral("org.freedesktop.UPower.Device")
         << QVariantMap{{"Percentage", QVariant::fromValue(QDBusVariant(10.0))}} << QStringList();
    ASSERT_TRUE(stranger.send(fake));
    // Its answer means the bus has passed the signal on already.
    const QDBusMessage id = stranger.call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
    ASSERT_EQ(id.type(), QDBusMessage::ReplyMessage);
    // UPower's own next change comes after it.
    setDisplay({{"Percentage", 45.0}});
    // The fake reached the bus before this change, so had it counted, news would go on to 3 and
    // the check below would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return news == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls == 2; }, 5000));
    QDBusConnection::disconnectFromBus("stranger");
    EXPECT_EQ(news, 2) << "the stranger's signal counted";
    EXPECT_EQ(polls, 2);
}

TEST_F(UPowerPeer, TheDisplayDeviceTimesAreMinutes) {
    // UPower gives seconds: 7260 / 60 is 121 minutes.
    setDisplay({{"IsPresent", true}, {"TimeToEmpty", qint64(7260)}, {"TimeToFull", qint64(0)}});
    const auto times = UPower::displayTimes(conn);
    ASSERT_TRUE(times);
    EXPECT_EQ(times->toEmpty, 121);
    EXPECT_EQ(times->toFull, std::nullopt) << "0 is UPower's no estimate";
    setDisplay({{"IsPresent", false}});
    EXPECT_FALSE(UPower::displayTimes(conn)) << "no battery behind the display device";
}
