// The weather's place from GeoClue2: objects scripted with python3-dbusmock on a private bus.
#include "monitors/Weather.h"

#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "platform/session/GeoClue.h"

#include "support/LoopbackHttpServer.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the weather model against a scripted GeoClue2 service on a private session bus, with a
// loopback HTTP server standing in for the forecast and geocoding hosts. A test passes
// startGeoClue the Python body of the client's Start method, which either emits a location or
// raises a D-Bus error. It then builds GeoClue on the private connection, hands it to Weather,
// calls refresh and waits for the temperature or status that should follow. Without a private bus
// or a usable dbusmock, the tests that depend on them are skipped.
const QString kGeoClue = QStringLiteral("org.freedesktop.GeoClue2");
// The Python script in startGeoClue spells this path out again, so the two have to change
// together.
const QString kClientPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1");

// Tries the system interpreter before the one on PATH and returns the first that can import
// dbusmock. An empty string means there is none, which startGeoClue turns into false.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

// Members are destroyed in reverse order, so the bus, declared first, outlives the mock process
// and the connection that use it.
struct PeerGeoClue : ::testing::Test {
    PrivateBus bus;
    QProcess mock;
    // QDBusConnection has no default constructor, so this is an unconnected placeholder until
    // SetUp assigns the real one.
    QDBusConnection conn{QString()};
    Defaults store{QString()};
    UrlLoader loader;
    LoopbackHttpServer server;
    QString python;

    // A skip or fatal failure here keeps the test body from running, but TearDown still runs, so
    // it has to cope with a mock that was not started.
    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        conn = QDBusConnection::connectToBus(bus.address(), "geoclue-test");
        ASSERT_TRUE(conn.isConnected());
        ASSERT_TRUE(server.listen());
        // Both hosts lead to the loopback server, so an unwanted geocoding request would show up
        // in its log as well.
        store.set("weather.forecastHost", server.base());
        store.set("weather.geocodingHost", server.base());
        // The reply leaves out the hourly lists, the sun times and the UTC offset, all of which
        // the decoder accepts as missing.
        server.route("/v1/forecast", LoopbackHttpServer::Reply::json(
                                         R"({"current":{"temperature_2m":21.2,"weather_code":1,"is_day":0},)"
                                         R"("daily":{"time":["2026-03-11"],"weather_code":[1],)"
                                         R"("temperature_2m_max":[24.0],"temperature_2m_min":[11.0]}})"));
    }
    void TearDown() override {
        // Asks the mock to end and kills it if it is still running after three seconds.
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000)) mock.kill();
        }
        QDBusConnection::disconnectFromBus("geoclue-test");
    }
    // The manager, one client whose Start runs `start`, and one location.
    bool startGeoClue(const QString& start) {
        // False means that some step failed, from finding Python to registering the objects; the
        // callers then skip their test.
        python = mockPython();
        if (python.isEmpty()) return false;
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(python, {"-m", "dbusmock", "--session", kGeoClue, "/org/freedesktop/GeoClue2/Manager",
                            "org.freedesktop.GeoClue2.Manager"});
        if (!mock.waitForStarted(5000)) return false;
        // A started process does not own its bus name yet, and the script below can reach the
        // manager object only once it does.
        if (!QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kGeoClue).value(); }, 10000))
            return false;
        // The script gets the bus address as argv[1] and the body of Start as argv[2], so the body
        // needs no quoting inside this text.
        const QString script = QString::fromUtf8(R"py(
import dbus, sys
b = dbus.bus.BusConnection(sys.argv[1])
m = b.get_object('org.freedesktop.GeoClue2', '/org/freedesktop/GeoClue2/Manager')
mock = 'org.freedesktop.DBus.Mock'
m.AddMethod('org.freedesktop.GeoClue2.Manager', 'GetClient', '', 'o',
            "ret = dbus.ObjectPath('/org/freedesktop/GeoClue2/Client/1')", dbus_interface=mock)
m.AddObject('/org/freedesktop/GeoClue2/Client/1', 'org.freedesktop.GeoClue2.Client',
            {'DesktopId': '', 'RequestedAccuracyLevel': dbus.UInt32(0), 'Active': False},
            [('Start', '', '', sys.argv[2]), ('Stop', '', '', '')], dbus_interface=mock)
m.AddObject('/org/freedesktop/GeoClue2/Client/1/Location/1', 'org.freedesktop.GeoClue2.Location',
            {'Latitude': 52.5244, 'Longitude': 13.4105, 'Accuracy': 5000.0}, [], dbus_interface=mock)
)py");
        return QProcess::execute(python, {"-c", script, bus.address(), start}) == 0;
    }
    // The result points at fixture members and at the caller's `geo`, so the tests declare `geo`
    // before the Weather that uses it.
    Weather::Sources sources(GeoClue& geo) {
        Weather::Sources s;
        s.defaults = &store;
        s.loader = &loader;
        s.location = &geo;
        return s;
    }
    // Reads the property from the mock over the bus, so it shows what really arrived there. Get
    // wraps its value in a QDBusVariant, which is unwrapped here; a reply without arguments gives
    // an invalid QVariant.
    QVariant clientProperty(const QString& name) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kGeoClue, kClientPath, "org.freedesktop.DBus.Properties", "Get");
        m.setArguments({"org.freedesktop.GeoClue2.Client", name});
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
};

} // namespace

TEST_F(PeerGeoClue, ALocationAsksForItsForecast) {
    // LocationUpdated carries the old and the new location path. "/" stands for no earlier
    // location, and the second path is the object that the script created.
    if (!startGeoClue("self.EmitSignal('org.freedesktop.GeoClue2.Client', 'LocationUpdated', 'oo', "
                      "[dbus.ObjectPath('/'), dbus.ObjectPath('/org/freedesktop/GeoClue2/Client/1/Location/1')])"))
        GTEST_SKIP() << "python3-dbusmock's GeoClue objects could not be made";
    GeoClue geo(conn);
    Weather w(sources(geo));
    w.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.temp().has_value(); }, 10000));
    ASSERT_EQ(server.requestsFor("/v1/forecast").size(), 1);
    // The mock's 52.5244 and 13.4105 are sent with two decimals.
    EXPECT_TRUE(
        server.requestsFor("/v1/forecast")[0].target.startsWith("/v1/forecast?latitude=52.52&longitude=13.41&"));
    EXPECT_TRUE(server.requestsFor("/v1/search").isEmpty());
    EXPECT_EQ(w.temp(), 21);
    EXPECT_FALSE(w.isDay());
    EXPECT_EQ(w.city(), "") << "no reverse geocoder: the place has no name";
    EXPECT_EQ(w.status(), QString::fromUtf8("Locating…"));
    // The script created these properties as an empty text and 0, so the values checked here must
    // have been written by the client.
    EXPECT_EQ(clientProperty("DesktopId").toString(), "lumbra");
    EXPECT_EQ(clientProperty("RequestedAccuracyLevel").toUInt(), 4u) << "city accuracy";
}

TEST_F(PeerGeoClue, AccessDeniedTurnsTheLocationOff) {
    // The error name decides the outcome: AccessDenied gives the location-off status, while the
    // Failed error in the last test gives "Weather unavailable".
    if (!startGeoClue("raise dbus.exceptions.DBusException('not allowed', "
                      "name='org.freedesktop.DBus.Error.AccessDenied')"))
        GTEST_SKIP() << "python3-dbusmock's GeoClue objects could not be made";
    GeoClue geo(conn);
    Weather w(sources(geo));
    w.refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.status() == Weather::kLocationOff; }, 10000))
        << w.status().toStdString();
    // Without a position there is nothing to ask for, so neither host is contacted.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PeerGeoClue, NoServiceTurnsTheLocationOff) {
    // startGeoClue is not called, so this test puts no GeoClue2 service on the private bus.
    GeoClue geo(conn);
    Weather w(sources(geo));
    w.refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.status() == Weather::kLocationOff; }, 10000))
        << w.status().toStdString();
}

TEST_F(PeerGeoClue, AnotherFailureSaysTheWeatherIsUnavailable) {
    if (!startGeoClue("raise dbus.exceptions.DBusException('no fix', name='org.freedesktop.GeoClue2.Error.Failed')"))
        GTEST_SKIP() << "python3-dbusmock's GeoClue objects could not be made";
    GeoClue geo(conn);
    Weather w(sources(geo));
    w.refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.status() == QStringLiteral("Weather unavailable"); }, 10000))
        << w.status().toStdString();
}
