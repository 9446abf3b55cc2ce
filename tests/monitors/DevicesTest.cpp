// Bluetooth devices from BlueZ: python3-dbusmock's bluez5 template on a private bus.
#include "monitors/Devices.h"

#include "platform/session/BlueZ.h"

#include "island/BatteryPage.h"
#include "monitors/Battery.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using D = Devices::Device;

// Tries the fixed system path before the python3 on PATH and takes the first one that can import
// dbusmock, since an interpreter from a virtual environment may lack the module. An empty result
// means neither will do; startBlueZ then returns false and the test skips.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

// Every test gets its own bus, so a name or device from one test cannot show up in the next. The
// mock is not started here but by the test body, which leaves room for a test without BlueZ.
struct PeerBlueZ : ::testing::Test {
    PrivateBus bus;
    QProcess mock;
    // An empty name gives a disconnected connection, a placeholder until SetUp assigns the real
    // one.
    QDBusConnection conn{QString()};

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        conn = QDBusConnection::connectToBus(bus.address(), "bluez-test");
        ASSERT_TRUE(conn.isConnected());
    }
    void TearDown() override {
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000)) mock.kill();
        }
        QDBusConnection::disconnectFromBus("bluez-test");
    }
    bool startBlueZ() {
        const QString python = mockPython();
        if (python.isEmpty()) return false;
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(python, {"-m", "dbusmock", "--session", "--template", "bluez5"});
        if (!mock.waitForStarted(5000)) return false;
        // A started process does not yet own its bus name. Returning before org.bluez is
        // registered would let the first mockCall fail for want of a service.
        return QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered("org.bluez").value(); }, 10000);
    }
    // The call blocks until the mock has answered, so the lines after it can rely on the change
    // being there. An error reply fails the test.
    void mockCall(const QString& path, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall("org.bluez", path, "org.bluez.Mock", method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    // This relies on changed being emitted even when a refresh finds nothing, as in the test
    // without BlueZ; otherwise the wait runs out after 5 seconds.
    static void refresh(Devices& d) {
        QSignalSpy changed(&d, &Devices::changed);
        d.refresh();
        // A quick answer may publish before refresh returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 5000));
    }
};

} // namespace

TEST(Devices, NamesAndTheAirPodsState) {
    // The fourth value is the connected flag: Mouse and Jo's airpods have it false and so drop out
    // of connectedNames. The lower-case airpods still counts as AirPods.
    const QList<D> devices{
        {"/a", "Keyboard", true, true, std::nullopt}, {"/b", "", true, true, std::nullopt}, // nameless: never listed
        {"/c", "Jo's airpods", true, false, 80},      {"/d", "AirPods Max", true, true, std::nullopt},
        {"/e", "Mouse", true, false, std::nullopt},
    };
    EXPECT_EQ(Devices::connectedNames(devices), (QStringList{"Keyboard", "AirPods Max"}));
    // The first AirPods in the list decide, even when only a later pair is connected.
    EXPECT_EQ(Devices::airPodsState(devices), "Not connected");
    // Dropping the first three entries leaves AirPods Max as the first match, and it is connected.
    EXPECT_EQ(Devices::airPodsState(devices.mid(3)), "Connected");
    EXPECT_EQ(Devices::airPodsState({}), "Not paired");
}

TEST_F(PeerBlueZ, WithoutBlueZNothingIsInvented) {
    Devices d(std::make_shared<BlueZ>(conn));
    refresh(d);
    EXPECT_FALSE(d.available());
    EXPECT_TRUE(d.connected().isEmpty());
    EXPECT_EQ(d.airPods(), "Not paired");
}

TEST_F(PeerBlueZ, ConnectedPairedDevicesAndTheirBatteries) {
    if (!startBlueZ()) GTEST_SKIP() << "python3-dbusmock's BlueZ stand-in did not start";
    // Order matters: the adapter must exist before devices are added to it, and a device before it
    // is paired or connected.
    mockCall("/org/bluez", "AddAdapter", {"hci0", "lumbra-test"});
    mockCall("/org/bluez", "AddDevice", {"hci0", "11:22:33:44:55:01", "My AirPods Pro"});
    mockCall("/org/bluez", "AddDevice", {"hci0", "11:22:33:44:55:02", "Desk Keyboard"});
    mockCall("/org/bluez", "AddDevice", {"hci0", "11:22:33:44:55:03", "Stranger's Phone"}); // seen, not paired
    for (const char* address : {"11:22:33:44:55:01", "11:22:33:44:55:02"})
        mockCall("/org/bluez", "PairDevice", {"hci0", address, 0x240404});

    Devices d(std::make_shared<BlueZ>(conn));
    refresh(d);
    EXPECT_TRUE(d.available());
    EXPECT_TRUE(d.connected().isEmpty());
    Battery internal(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/full"));
    BatteryPage page(internal, d);
    EXPECT_EQ(page.deviceLines(), QStringList{"No Bluetooth devices connected"});
    // Three devices are on the adapter but only the two paired ones are listed, connected or not.
    EXPECT_EQ(d.devices().size(), 2);
    EXPECT_EQ(d.airPods(), "Not connected");

    mockCall("/org/bluez", "ConnectDevice", {"hci0", "11:22:33:44:55:01"});
    // The unpaired phone connects too, to show that a connection alone does not get a device into
    // the list.
    mockCall("/org/bluez", "ConnectDevice", {"hci0", "11:22:33:44:55:03"});
    QDBusMessage battery = QDBusMessage::createMethodCall("org.bluez", "/org/bluez/hci0/dev_11_22_33_44_55_01",
                                                          "org.freedesktop.DBus.Mock", "AddProperties");
    // BlueZ declares Percentage as a D-Bus byte, hence uchar; a plain int would travel as a
    // different type.
    battery.setArguments({"org.bluez.Battery1", QVariantMap{{"Percentage", QVariant::fromValue(uchar(64))}}});
    ASSERT_NE(conn.call(battery, QDBus::Block, 5000).type(), QDBusMessage::ErrorMessage);

    refresh(d);
    EXPECT_EQ(d.connected(), QStringList{"My AirPods Pro"});
    EXPECT_EQ(page.deviceLines(), QStringList{"My AirPods Pro"}) << "the open page follows the model";
    EXPECT_EQ(d.airPods(), "Connected");
    ASSERT_EQ(d.devices().size(), 2);
    // The AirPods are expected first although Desk Keyboard precedes them alphabetically, so
    // sorting the list by name would break these indexes.
    EXPECT_EQ(d.devices()[0].battery, 64);
    // The keyboard never got a Battery1 interface, and a missing reading stays empty instead of
    // turning into 0.
    EXPECT_EQ(d.devices()[1].battery, std::nullopt);
}
