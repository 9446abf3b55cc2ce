// Wi-Fi from NetworkManager: python3-dbusmock's networkmanager template on a private bus.
#include "monitors/Net.h"

#include "platform/files/Defaults.h"
#include "platform/session/NetworkManager.h"

#include "support/LoopbackHttpServer.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kNM = QStringLiteral("org.freedesktop.NetworkManager");
// The extra interface dbusmock puts on its objects, through which the tests add devices, access
// points and properties.
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kAccessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
constexpr int kActivated = 100; // NMDeviceState, sent as the template's int32

// Tries the system's interpreter first and then the one on PATH, and returns the first that can
// import dbusmock. An empty text means there is none, and the tests that need it are skipped.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        // The import ends with exit code 0 only if the module is there.
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

// Wraps the text as a D-Bus object path. A plain QString would travel as a string, which is
// another type on the bus.
QVariant path(const QString& p) { return QVariant::fromValue(QDBusObjectPath(p)); }

// Gives each test a bus of its own, with the mock started only by the tests that want a
// NetworkManager. State set in one test therefore cannot reach the next.
struct PeerNetworkManager : ::testing::Test {
    // Declared first and so destroyed last, after the mock process and the connection that use it.
    PrivateBus bus;
    QProcess mock;
    // Not connected until SetUp replaces it, once the bus has an address.
    QDBusConnection conn{QString()};
    Defaults store{QString()};

    void SetUp() override {
        QString why;
        // A machine that cannot run the bus skips the test instead of failing it. TearDown still
        // runs then, and finds the mock not running.
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        // Qt keeps connections by name; TearDown closes this one by the same name, so the next
        // test can connect to its own bus under it.
        conn = QDBusConnection::connectToBus(bus.address(), "nm-test");
        ASSERT_TRUE(conn.isConnected());
    }
    void TearDown() override {
        // Asks the mock to end and gives it 3 seconds before killing it.
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000)) mock.kill();
        }
        QDBusConnection::disconnectFromBus("nm-test");
    }
    bool startNetworkManager() {
        const QString python = mockPython();
        if (python.isEmpty()) return false;
        // What the mock writes to its error output appears in the test's own.
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With --session the mock claims its name on the session bus, not on the system bus where
        // a real NetworkManager lives.
        mock.start(python, {"-m", "dbusmock", "--session", "--template", "networkmanager"});
        if (!mock.waitForStarted(5000)) return false;
        // A started process is not yet on the bus. Calls made before the name is registered would
        // fail.
        return QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kNM).value(); }, 10000);
    }
    // Blocks for up to 5 seconds and returns the first value of the reply as text, which for the
    // Add calls is the path of the new object. A reply without values gives an empty text.
    QString mockCall(const QString& objectPath, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kNM, objectPath, kMock, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        // An error is recorded but does not stop the test, as gtest's ASSERT macros cannot be used
        // in a function that returns a value.
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().constFirst().toString();
    }
    // Properties changed the way the daemon changes them: with a PropertiesChanged signal.
    void update(const QString& objectPath, const QString& interface, const QVariantMap& props) {
        // Each property is a call of its own, so a change of three properties passes through mixed
        // states. Tests wait for the final value and do not read right after this.
        for (auto it = props.cbegin(); it != props.cend(); ++it) {
            QDBusMessage m = QDBusMessage::createMethodCall(kNM, objectPath, "org.freedesktop.DBus.Properties", "Set");
            // Set takes its value as a D-Bus variant, hence the extra wrapping.
            m.setArguments({interface, it.key(), QVariant::fromValue(QDBusVariant(*it))});
            const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
            EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        }
    }
    // A Wi-Fi device that is not joined to any network yet, and one access point in range.
    std::pair<QString, QString> wifiWithAccessPoint(quint32 security) {
        // wlp3s0 is the interface name, by which the signal level is later looked up.
        const QString device = mockCall("/org/freedesktop", "AddWiFiDevice", {"wlan0", "wlp3s0", kActivated});
        // The path "/" is how NetworkManager says that there is none.
        mockCall(device, "AddProperty", {kWireless, "ActiveAccessPoint", QVariant::fromValue(QDBusVariant(path("/")))});
        // The casts fix the D-Bus types: the call is matched by signature, where a plain int would
        // not pass for an unsigned number or a byte. 5180 MHz puts the access point into the 5 GHz
        // band.
        const QString ap = mockCall("/org/freedesktop", "AddAccessPoint",
                                    {device, "lab", "Lab Net", "00:11:22:33:44:55", quint32(2), quint32(5180),
                                     quint32(54000), QVariant::fromValue(uchar(80)), security});
        return {device, ap};
    }
    // The Net keeps pointers to nm and the store, so nm has to be declared before the Net in each
    // test. The levels are copied into the lambda and need no owner.
    Net::Sources sources(NetworkManager& nm, QHash<QString, int> levels = {}) {
        Net::Sources s;
        s.counters = [] { return std::optional<NetCounters::Counters>(); };
        s.localIP = [] { return std::optional<QString>(); };
        s.wirelessLevels = [levels] { return levels; };
        s.wifi = &nm;
        s.defaults = &store;
        // Keeps the public-address fetch away from the outside world.
        store.set("net.echoHost", "http://127.0.0.1:1/");
        return s;
    }
};

} // namespace

TEST_F(PeerNetworkManager, WithoutNetworkManagerTheWiFiFieldsAreAbsent) {
    NetworkManager nm(conn);
    Net net(sources(nm));
    // An absent service counts as an answer too. Without this wait the empty fields might only
    // mean that nothing had been asked yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nm.answers() > 0; }, 8000));
    net.poll();
    EXPECT_FALSE(nm.state().service);
    EXPECT_FALSE(net.ssid());
    EXPECT_FALSE(net.rate());
    EXPECT_FALSE(net.band());
    EXPECT_FALSE(net.security());
    EXPECT_FALSE(net.rssi());
}

TEST_F(PeerNetworkManager, TheJoinedNetworkFollowsPropertyChanges) {
    if (!startNetworkManager()) GTEST_SKIP() << "python3-dbusmock's NetworkManager stand-in did not start";
    // 0x108 is PSK (0x100) with CCMP (0x8), which gives WPA2 Personal below.
    const auto [device, ap] = wifiWithAccessPoint(0x108); // RSN PSK with CCMP

    NetworkManager nm(conn);
    // The second entry belongs to no device here and is the stronger one, so taking the wrong row
    // or the best level would show.
    Net net(sources(nm, {{"wlp3s0", -61}, {"wlan9", -30}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nm.answers() > 0; }, 8000));
    net.poll();
    EXPECT_TRUE(nm.state().service);
    EXPECT_FALSE(net.ssid()) << "not joined yet";
    EXPECT_EQ(net.rate(), 5.4) << "the device's Bitrate, 5400 kbit/s";

    // From here on there is no further poll: the fields have to follow the signals alone.
    update(device, kWireless, {{"ActiveAccessPoint", path(ap)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return net.ssid().has_value(); }, 8000)) << "the cache follows the signal";
    EXPECT_EQ(net.ssid(), "Lab Net");
    EXPECT_EQ(net.band(), "5 GHz");
    EXPECT_EQ(net.security(), "WPA2 Personal");
    EXPECT_EQ(net.rssi(), -61) << "from the wireless table, for the device's own interface";

    update(device, kWireless, {{"Bitrate", quint32(866700)}});
    // 866700 kbit/s is 866.7 Mbit/s. The comparison is exact, so the rate must come out as the
    // very double the literal gives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return net.rate() == 866.7; }, 8000));

    // One row of flags per security text, as an access point announces them.
    const struct {
        // The words carry the same bits as in the network's text tests: 0x508 is PSK (0x100), SAE
        // (0x400) and CCMP (0x8), and 0x208 is 802.1X (0x200) with CCMP.
        quint32 flags, wpa, rsn;
        const char* text;
    } rows[] = {
        {0, 0, 0, "Open"},
        {1, 0, 0, "WEP"},
        {1, 0x104, 0, "WPA Personal"},
        {1, 0, 0x400, "WPA3 Personal"},
        {1, 0, 0x508, "WPA2/WPA3 Personal"},
        {1, 0, 0x208, "Enterprise"},
        {0, 0, 0x800, "—"},
    };
    // Neighbouring rows have different texts, and the first differs from the WPA2 Personal shown
    // before. A wait therefore cannot succeed on what the row before left behind.
    for (const auto& r : rows) {
        update(ap, kAccessPoint, {{"Flags", r.flags}, {"WpaFlags", r.wpa}, {"RsnFlags", r.rsn}});
        EXPECT_TRUE(QTest::qWaitFor([&] { return net.security() == QString::fromUtf8(r.text); }, 8000))
            << r.text << " got " << net.security().value_or("(none)").toStdString();
    }

    update(ap, kAccessPoint, {{"Frequency", quint32(2437)}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return net.band() == QStringLiteral("2.4 GHz"); }, 8000));

    // Leaving the network: the names go, the device's rate stays.
    update(device, kWireless, {{"ActiveAccessPoint", path("/")}});
    // The band and the security text are read without a wait of their own, so the test stops here
    // if the name has not gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !net.ssid().has_value(); }, 8000));
    EXPECT_FALSE(net.band());
    EXPECT_FALSE(net.security());
}

TEST_F(PeerNetworkManager, NetworksInRangeThatAreNotJoinedAskNothing) {
    if (!startNetworkManager()) GTEST_SKIP() << "python3-dbusmock's NetworkManager stand-in did not start";
    const auto [device, ap] = wifiWithAccessPoint(0x108);
    const QString neighbour = mockCall("/org/freedesktop", "AddAccessPoint",
                                       {device, "nextdoor", "Next Door", "00:11:22:33:44:66", quint32(2), quint32(2412),
                                        quint32(54000), QVariant::fromValue(uchar(30)), quint32(0)});
    // Joined before nm starts, so that its first answer already holds the access point.
    update(device, kWireless, {{"ActiveAccessPoint", path(ap)}});
    NetworkManager nm(conn);
    // No Net is built in this test, so it starts nm itself.
    nm.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nm.answers() == 1; }, 8000));
    ASSERT_TRUE(nm.state().accessPoint);

    // The neighbour's change goes first. Signals from one sender arrive in order, so once the new
    // frequency below has shown, this one has been delivered as well.
    update(neighbour, kAccessPoint, {{"Strength", QVariant::fromValue(uchar(35))}});
    update(ap, kAccessPoint, {{"Frequency", quint32(5955)}});
    // Waiting until nothing is being asked keeps a late answer from slipping past the count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nm.state().accessPoint->frequency == 5955 && !nm.asking(); }, 8000));
    // One answer from the start and one for the joined access point's frequency.
    EXPECT_EQ(nm.answers(), 2) << "the neighbour's change was asked about too";
}

TEST_F(PeerNetworkManager, AnotherPrimaryConnectionAsksForThePublicAddressAgain) {
    if (!startNetworkManager()) GTEST_SKIP() << "python3-dbusmock's NetworkManager stand-in did not start";
    // The property is there before nm first asks, so the later change goes from none to a VPN.
    mockCall("/org/freedesktop/NetworkManager", "AddProperty",
             {kNM, "PrimaryConnection", QVariant::fromValue(QDBusVariant(path("/")))});
    LoopbackHttpServer echo;
    ASSERT_TRUE(echo.listen());
    echo.route("/", LoopbackHttpServer::Reply::withStatus(200, "203.0.113.7"));
    NetworkManager nm(conn);
    int moved = 0;
    // Connected before the first answer comes in, so that the check for 0 below proves that
    // learning the state at the start is not reported as a change.
    QObject::connect(&nm, &NetworkManager::primaryConnectionChanged, [&] { ++moved; });
    Net net(sources(nm));
    // Must follow sources(), which sets a host that does not answer, and come before the poll that
    // sends the request.
    store.set("net.echoHost", echo.base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nm.answers() > 0; }, 8000));
    net.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return net.publicIP() == QStringLiteral("203.0.113.7"); }, 5000));
    EXPECT_EQ(moved, 0);

    // A VPN comes up: the address the world sees is another one.
    echo.route("/", LoopbackHttpServer::Reply::withStatus(200, "198.51.100.9"));
    // The new answer is already in place on the echo host, so the request this change sets off
    // cannot get the old address.
    update("/org/freedesktop/NetworkManager", kNM,
           {{"PrimaryConnection", path("/org/freedesktop/NetworkManager/ActiveConnection/vpn")}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return moved == 1; }, 8000));
    EXPECT_EQ(nm.state().primaryConnection, "/org/freedesktop/NetworkManager/ActiveConnection/vpn");
    // No poll is made here: the new request comes from the change of connection alone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return net.publicIP() == QStringLiteral("198.51.100.9"); }, 5000))
        << net.publicIP().value_or("(none)").toStdString();
    // One request for each primary connection, and no repeats in between.
    EXPECT_EQ(echo.requests().size(), 2);
}
