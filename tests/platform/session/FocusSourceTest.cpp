// The desktop's Do Not Disturb switch against real servers on a private session bus: GNOME's
// setting through dconf, dunst's pause, and KDE's inhibition from a stand-in server.
#include "platform/session/FocusSource.h"

#include "support/PrivateBus.h"
#include "support/XvfbSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// GLib names a struct member "signals", which Qt defines away.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

const QString kNoActivation = LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf";

// True only if the program ended by itself within ten seconds with exit code 0. A program that
// cannot be started gives false too. The exit status is checked separately because the exit code
// means nothing after a crash.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Gives null if the program has not started within five seconds. Its error output goes to that of
// the test run, where it helps explain a failure.
std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args = {}) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, args);
    if (!p->waitForStarted(5000)) return nullptr;
    return p;
}

// Asks first and kills after three seconds. The last wait collects a killed process, and returns
// at once if it had already ended. A null pointer is ignored, so a failed launch can be passed in.
void stop(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    p->terminate();
    if (!p->waitForFinished(3000)) p->kill();
    p->waitForFinished(1000);
}

// Launching returns as soon as the process runs, which may be before it owns its name, so the name
// is polled for up to ten seconds.
bool owned(const QString& name) {
    return QTest::qWaitFor([&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name); }, 10000);
}

// KDE's notification server as far as the switch goes: an "Inhibited" property and its change signal.
class InhibitingServer : public QDBusVirtualObject {
public:
    bool inhibited = false;
    QString introspect(const QString&) const override { return {}; }
    // Returning false tells Qt that the message was not handled, which is the case for everything
    // but a property Get. A Get for another interface or property is answered with an error, and
    // that still counts as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.DBus.Properties" || message.member() != "Get") return false;
        const auto args = message.arguments();
        // value() gives an empty variant for a missing argument, so a Get with too few arguments
        // ends in the error reply and not in an out-of-range access.
        if (args.value(0).toString() != DesktopFocusSource::kKdeInterface || args.value(1).toString() != "Inhibited") {
            connection.send(message.createErrorReply(QDBusError::UnknownProperty, "no such property"));
            return true;
        }
        // The reply to Get must carry a variant, so the bool is wrapped; sent bare it would have
        // the wrong signature.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inhibited))));
        return true;
    }
    // The value is stored before the signal goes out, so a Get sent in response to the signal
    // reads the new state.
    void set(const QDBusConnection& connection, bool value) {
        inhibited = value;
        QDBusMessage signal = QDBusMessage::createSignal(DesktopFocusSource::kPath, "org.freedesktop.DBus.Properties",
                                                         "PropertiesChanged");
        // The arguments of PropertiesChanged in their fixed order: the interface, the changed
        // properties with their values, and the names of properties invalidated without a value,
        // of which there are none.
        signal << QString(DesktopFocusSource::kKdeInterface) << QVariantMap{{"Inhibited", value}} << QStringList{};
        connection.send(signal);
    }
};

// The callback may come during start() or later from the event loop; both count as started.
bool started(FocusSource& source) {
    bool ready = false;
    source.start([&] { ready = true; });
    return QTest::qWaitFor([&] { return ready; }, 10000);
}

} // namespace

TEST(PeerFocusSource, KdeInhibitionHoldsBanners) {
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, kNoActivation)) GTEST_SKIP() << why.toStdString();
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), "kde-notifications");
    ASSERT_TRUE(server.isConnected());
    InhibitingServer kde;
    // Set without a signal before the source exists, so the source can learn it only by asking.
    kde.inhibited = true;
    // The object is registered before the name is taken, so whoever sees the name appear can
    // already query it.
    ASSERT_TRUE(server.registerVirtualObject(DesktopFocusSource::kPath, &kde));
    ASSERT_TRUE(server.registerService(DesktopFocusSource::kService));

    DesktopFocusSource source(QDBusConnection::connectToBus(bus.address(), "focus-source"), false);
    ASSERT_TRUE(started(source));
    EXPECT_TRUE(source.held()) << "the state found at start";

    QSignalSpy changed(&source, &FocusSource::changed);
    kde.set(server, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.held(); }, 5000));
    kde.set(server, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.held(); }, 5000));
    // Counted before the server leaves, because that step changes held() once more.
    EXPECT_EQ(changed.count(), 2);

    // The server leaving holds nothing back any more.
    server.unregisterService(DesktopFocusSource::kService);
    // held() is true at this point, so it can turn false only because the name went away; no
    // property change is sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.held(); }, 5000));
    server.unregisterObject(DesktopFocusSource::kPath);
}

TEST(PeerFocusSource, NoServerHoldsNothingAndStartsNone) {
    PrivateBus bus;
    QString why;
    if (!bus.start(&why)) GTEST_SKIP() << why.toStdString();
    DesktopFocusSource source(QDBusConnection::connectToBus(bus.address(), "focus-source"), false);
    // The source has to report itself ready even though no server is there to answer.
    ASSERT_TRUE(started(source));
    EXPECT_FALSE(source.held());
    // Asking does not bring up a notification server through bus activation.
    EXPECT_FALSE(QDBusConnection::connectToBus(bus.address(), "probe")
                     .interface()
                     ->isServiceRegistered(DesktopFocusSource::kService));
}

TEST(PeerFocusSource, DunstPause) {
    const QString dunst = QStandardPaths::findExecutable("dunst");
    const QString dunstctl = QStandardPaths::findExecutable("dunstctl");
    if (dunst.isEmpty() || dunstctl.isEmpty()) GTEST_SKIP() << "dunst is not installed";
    PrivateBus bus;
    XvfbSession x;
    QString why;
    if (!bus.start(&why, kNoActivation)) GTEST_SKIP() << why.toStdString();
    if (!x.start(&why)) GTEST_SKIP() << why.toStdString();
    // Started last, since dunst needs both the session bus and a display to come up.
    auto server = launch(dunst);
    ASSERT_TRUE(server);
    ASSERT_TRUE(owned(DesktopFocusSource::kService)) << "dunst took no bus name";

    DesktopFocusSource source(QDBusConnection::connectToBus(bus.address(), "focus-source"), false);
    ASSERT_TRUE(started(source));
    EXPECT_FALSE(source.held());

    QSignalSpy changed(&source, &FocusSource::changed);
    // run() returns once dunstctl has exited, but the source hears of the pause only when the
    // event loop runs, hence the wait that follows.
    ASSERT_TRUE(run(dunstctl, {"set-paused", "true"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.held(); }, 5000)) << "dunst announces its pause";
    ASSERT_TRUE(run(dunstctl, {"set-paused", "false"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.held(); }, 5000));
    EXPECT_EQ(changed.count(), 2);
    stop(server);
}

TEST(PeerFocusSource, GnomeBannersThroughDconf) {
    const QString gsettings = QStandardPaths::findExecutable("gsettings");
    const QString dconf = "/usr/libexec/dconf-service";
    if (gsettings.isEmpty() || !QFileInfo(dconf).isExecutable()) GTEST_SKIP() << "gsettings or dconf is not installed";
    // gsettings fails for a schema it does not know, so the exit code tells whether the schema is
    // installed.
    if (!run(gsettings, {"list-keys", "org.gnome.desktop.notifications"}))
        GTEST_SKIP() << "the notification schema is not installed";
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, kNoActivation)) GTEST_SKIP() << why.toStdString();
    auto service = launch(dconf);
    ASSERT_TRUE(service);
    ASSERT_TRUE(owned("ca.desrt.dconf"));
    // The gsettings processes started by run() inherit this, so they write to the same backend
    // that this process reads.
    qputenv("GSETTINGS_BACKEND", "dconf");

    DesktopFocusSource source(QDBusConnection::connectToBus(bus.address(), "focus-source"));
    ASSERT_TRUE(started(source));
    EXPECT_FALSE(source.held()) << "banners are shown by default";

    // GSettings reaches dconf over GLib's own session connection (held while dconf uses it), which
    // by default ends the process when its bus goes away: this bus goes away at the end of the test.
    GDBusConnection* glibBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_TRUE(glibBus);
    g_dbus_connection_set_exit_on_close(glibBus, FALSE);
    // g_bus_get_sync returns a new reference to the one shared session connection, so the flag set
    // above also holds for dconf's use of it. Only the test's own reference is dropped here.
    const std::unique_ptr<GDBusConnection, void (*)(gpointer)> keep(glibBus, g_object_unref);
    QSignalSpy changed(&source, &FocusSource::changed);
    // The setting is the reverse of held(): show-banners false means banners are held back, and
    // true releases them.
    ASSERT_TRUE(run(gsettings, {"set", "org.gnome.desktop.notifications", "show-banners", "false"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.held(); }, 5000)) << "the change arrives by itself";
    ASSERT_TRUE(run(gsettings, {"set", "org.gnome.desktop.notifications", "show-banners", "true"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.held(); }, 5000));
    EXPECT_EQ(changed.count(), 2);
    stop(service);
}
