// Announcements on a real accessibility bus: the session's bus launcher started on a private
// session bus, a listener on the accessibility bus it hands out; and nothing at all without one.
#include "platform/session/Announcer.h"
#include "support/BusSignals.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs the announcer against a real bus launcher on a private session bus, and then where no
// accessibility bus can be found. In the first test a second connection listens on the bus whose
// address the launcher hands out, so announcements are checked as they arrive and in the order
// they were made. In the second, the looked signal tells that the search has ended and with what
// result. The connections opened by name are also closed by name once a test is done with them.
constexpr const char* kLauncherProgram = "/usr/libexec/at-spi-bus-launcher";
constexpr int kDeadlineMs = 20000;
} // namespace

TEST(AtspiAnnouncer, ReachesAListenerOnTheAccessibilityBus) {
    if (!QFileInfo(kLauncherProgram).isExecutable()) GTEST_SKIP() << "at-spi2-core is not installed";
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    QDBusConnection session = QDBusConnection::connectToBus(bus.address(), "announcer-session");
    ASSERT_TRUE(session.isConnected());

    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    env.remove("DISPLAY"); // no X server to leave the bus's address on
    launcher.setProcessEnvironment(env);
    launcher.start(kLauncherProgram, {"--launch-immediately"});
    ASSERT_TRUE(launcher.waitForStarted(kDeadlineMs));
    // A started process does not own its bus name yet, and the GetAddress call below is addressed
    // to that name, so the name is awaited first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session.interface()->isServiceRegistered(AtspiAnnouncer::kLauncher).value(); }, kDeadlineMs))
        << "the bus launcher did not take its name";
    QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
        AtspiAnnouncer::kLauncher, "/org/a11y/bus", AtspiAnnouncer::kLauncher, "GetAddress"));
    ASSERT_TRUE(address.isValid()) << address.error().message().toStdString();
    QDBusConnection a11y = QDBusConnection::connectToBus(address.value(), "announcer-listener");
    ASSERT_TRUE(a11y.isConnected());
    BusSignals heard;
    // The empty service and path match any sender and any object. The match has to be in place
    // before the first announcement, because a bus does not keep signals for listeners that come
    // later.
    ASSERT_TRUE(a11y.connect(QString(), QString(), AtspiAnnouncer::kEventInterface, "Announcement", &heard,
                             SLOT(take(QDBusMessage))));

    AtspiAnnouncer announcer(session);
    // Both announcements are made back to back without waiting for connected(), and both are still
    // expected to arrive.
    announcer.announce("Welcome to Lumbra. Your notch is now a small control centre.", Announcer::Priority::Assertive);
    announcer.announce("Clipboard. Everything you copy.", Announcer::Priority::Polite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.messages.size() >= 2; }, kDeadlineMs));
    EXPECT_TRUE(announcer.connected());

    // Rows follow the order of the announce() calls: Assertive goes out as 2 and Polite as 1.
    struct Expected {
        const char* text;
        int politeness;
    } expected[] = {{"Welcome to Lumbra. Your notch is now a small control centre.", 2},
                    {"Clipboard. Everything you copy.", 1}};
    for (int i = 0; i < 2; ++i) {
        const QDBusMessage& m = heard.messages[i];
        EXPECT_EQ(m.path(), AtspiAnnouncer::kRootPath);
        // One string, two integers, a variant and a string-to-variant map make five arguments. The
        // politeness is therefore an integer at index 1, and the text at index 3 has to be
        // unwrapped from its variant.
        EXPECT_EQ(m.signature(), "siiva{sv}");
        ASSERT_EQ(m.arguments().size(), 5);
        EXPECT_EQ(m.arguments()[1].toInt(), expected[i].politeness);
        EXPECT_EQ(m.arguments()[3].value<QDBusVariant>().variant().toString(), expected[i].text);
    }

    QDBusConnection::disconnectFromBus("announcer-listener");
    QDBusConnection::disconnectFromBus("announcer-session");
    launcher.terminate();
    if (!launcher.waitForFinished(kDeadlineMs)) launcher.kill();
}

TEST(AtspiAnnouncer, WithoutAnAccessibilityBusNothingHappensAndNothingIsStarted) {
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    // The standard session configuration, where the launcher could be started on demand.
    QDBusConnection session = QDBusConnection::connectToBus(bus.address(), "announcer-bare");
    ASSERT_TRUE(session.isConnected());
    {
        // The inner scope ends the announcer and its spy before the connection they work on is
        // closed by name.
        AtspiAnnouncer announcer(session);
        QSignalSpy looked(&announcer, &AtspiAnnouncer::looked);
        announcer.announce("Welcome to Lumbra.", Announcer::Priority::Assertive);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !looked.isEmpty(); }, kDeadlineMs));
        EXPECT_FALSE(looked.first().first().toBool());
        EXPECT_FALSE(announcer.connected());
        announcer.announce("Tabs.", Announcer::Priority::Polite); // no second look, no failure
        EXPECT_EQ(looked.size(), 1);
        // The bus itself is asked, so a launcher brought up by the announcer's search would show
        // here as the owner of the name.
        EXPECT_FALSE(session.interface()->isServiceRegistered(AtspiAnnouncer::kLauncher).value());
    }
    QDBusConnection::disconnectFromBus("announcer-bare");

    // No session bus at all.
    AtspiAnnouncer alone(QDBusConnection(QStringLiteral("no-such-connection")));
    QSignalSpy looked(&alone, &AtspiAnnouncer::looked);
    alone.announce("Welcome to Lumbra.", Announcer::Priority::Assertive);
    // There is no wait here: on a connection that does not exist, looked has to be emitted before
    // announce() returns.
    ASSERT_EQ(looked.size(), 1);
    EXPECT_FALSE(looked.first().first().toBool());
}
