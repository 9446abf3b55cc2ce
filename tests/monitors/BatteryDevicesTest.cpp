// Accessory battery levels: the profiler report's parser and the symbols, and BlueZ through
// python3-dbusmock's bluez5 template on a private bus.
#include "monitors/BatteryDevices.h"

#include "platform/base/Clock.h"
#include "platform/session/BlueZ.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

using D = BatteryDevices::Device;

// Wraps device entries in the outer layers of the profiler report. The argument is pasted in as it
// is, so it must be a comma-separated list of JSON values and may be deliberately wrong.
QByteArray report(const QByteArray& connected) {
    return R"({"SPBluetoothDataType": [{"device_connected": [)" + connected + "]}]}";
}

// The left 80 and the right 74 give 74; the case's 40 is lower but does not count. The speaker has
// no level and drops out, and the rest is sorted by name.
TEST(BatteryDevices, ParsesTheLowestLevelWithoutTheCase) {
    const QByteArray data = report(R"(
        {"Jo's AirPods Pro": {"device_batteryLevelLeft": "80%", "device_batteryLevelRight": "74%",
                              "device_batteryLevelCase": "40%", "device_minorType": "Headphones"}},
        {"Desk Keyboard": {"device_batteryLevelMain": "55%", "device_minorType": "Keyboard"}},
        {"Speaker": {"device_minorType": "Speaker"}})");
    EXPECT_EQ(BatteryDevices::parse(data),
              (QList<D>{{"Desk Keyboard", 55, "Keyboard"}, {"Jo's AirPods Pro", 74, "Headphones"}}));
}

// Spaces around the number and the percent sign are accepted, but the space inside "7 4" is not
// squeezed out to make 74. Zero is a real level, so a missing one has to be nullopt and not 0.
TEST(BatteryDevices, ReadsOnlyWholeLevels) {
    const struct {
        const char* written;
        std::optional<int> level;
    } cases[] = {
        {"74%", 74},           {"74", 74},
        {" 9 % ", 9},          {"0", 0},
        {"100%", 100},         {"full", std::nullopt},
        {"", std::nullopt},    {"-5", std::nullopt},
        {"1.5", std::nullopt}, {"101", std::nullopt},
        {"7 4", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BatteryDevices::level(c.written), c.level) << c.written;
    // A number in the report counts as its text; a device left with no level is dropped.
    EXPECT_EQ(BatteryDevices::parse(report(R"({"Mouse": {"device_batteryLevelMain": 30}},
                                              {"Pen": {"device_batteryLevelMain": "-5"}})")),
              (QList<D>{{"Mouse", 30, ""}}));
}

// The inputs break the report one layer deeper each time, from no data at all down to a string
// where a device object belongs. Each has to end in an empty list.
TEST(BatteryDevices, UnreadableReportsGiveNothing) {
    for (const QByteArray& data :
         {QByteArray(), QByteArray("[]"), QByteArray("{}"), QByteArray(R"({"SPBluetoothDataType": {}})"),
          QByteArray(R"({"SPBluetoothDataType": []})"),
          QByteArray(R"({"SPBluetoothDataType": [{"device_connected": {}}]})"), report(R"("text")")})
        EXPECT_TRUE(BatteryDevices::parse(data).isEmpty()) << data.constData();
}

// Names are compared by character code and not by locale: Z is 90 and m is 109, so Zed comes
// before mouse.
TEST(BatteryDevices, SortsByNameUpperCaseFirst) {
    const QList<D> devices = BatteryDevices::parse(report(R"(
        {"mouse": {"device_batteryLevelMain": "1"}}, {"Zed": {"device_batteryLevelMain": "2"}},
        {"Alpha": {"device_batteryLevelMain": "3"}})"));
    QStringList names;
    for (const D& d : devices) names << d.name;
    EXPECT_EQ(names, (QStringList{"Alpha", "Zed", "mouse"}));
}

// The name decides before the kind does, and in any letter case. AirPods Max and Pro have to be
// tested before plain AirPods, whose name they contain. Quiet Buds appears twice to show that the
// kind decides when the name says nothing, and that the radio waves are left when neither helps.
TEST(BatteryDevices, Symbols) {
    const struct {
        const char* kind;
        const char* name;
        const char* symbol;
    } cases[] = {
        {"Keyboard", "Magic Keyboard", "keyboard"},
        {"Speaker", "Speaker", "dot.radiowaves.left.and.right"},
        {"", "Jo's AIRPODS MAX", "airpodsmax"},
        {"Headphones", "AirPods Pro", "airpodspro"},
        {"Headphones", "AirPods", "airpods"},
        {"Mouse", "Pointer", "magicmouse"},
        {"", "Magic Trackpad", "rectangle.and.hand.point.up.left"},
        {"Headphones", "Quiet Buds", "headphones"},
        {"", "Quiet Buds", "dot.radiowaves.left.and.right"},
    };
    for (const auto& c : cases) EXPECT_EQ(BatteryDevices::symbol(c.kind, c.name), c.symbol) << c.name;
}

// BlueZ icons are mapped to the same words the profiler report uses, so symbol() serves both
// sources. An icon without a match gives an empty kind.
TEST(BatteryDevices, KindsFromBlueZIcons) {
    EXPECT_EQ(BatteryDevices::kindForIcon("audio-headset"), "Headphones");
    EXPECT_EQ(BatteryDevices::kindForIcon("audio-headphones"), "Headphones");
    EXPECT_EQ(BatteryDevices::kindForIcon("input-keyboard"), "Keyboard");
    EXPECT_EQ(BatteryDevices::kindForIcon("input-mouse"), "Mouse");
    EXPECT_EQ(BatteryDevices::kindForIcon("phone"), "");
}

// Counts how often the daemon is asked.
class CountingBlueZ : public BlueZ {
public:
    using BlueZ::BlueZ;
    // Counts before passing the query on, so a query that gets no answer is counted too.
    std::optional<QList<Device>> devices() const override {
        ++queries;
        return BlueZ::devices();
    }
    // Mutable because devices() is const, and atomic because the model queries on a worker while
    // the test reads the count.
    mutable std::atomic<int> queries{0};
};

// Runs a mock bluetooth daemon on a bus of its own, with a separate connection for setting up its
// devices.
struct BlueZPeer : ::testing::Test {
    PrivateBus bus;
    QProcess mock;
    // Not connected until SetUp replaces it.
    QDBusConnection conn{QString()};

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        // A Python that is missing or fails the import gives a non-zero result, and both cases
        // skip the test.
        if (QProcess::execute("/usr/bin/python3", {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        // A named connection to the private address keeps the test off the process-wide session
        // bus. TearDown has to release it under the same name.
        conn = QDBusConnection::connectToBus(bus.address(), "battery-devices-test");
        ASSERT_TRUE(conn.isConnected());
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start("/usr/bin/python3", {"-m", "dbusmock", "--session", "--template", "bluez5"});
        ASSERT_TRUE(mock.waitForStarted(5000));
        // A started process has not yet claimed its bus name; a call made before that would find
        // no daemon.
        ASSERT_TRUE(QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered("org.bluez").value(); }, 10000));
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped, when the mock may never have been started.
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000)) mock.kill();
        }
        QDBusConnection::disconnectFromBus("battery-devices-test");
    }
    // An error reply fails the test but returns only from this helper, so the caller carries on
    // with its next step.
    void call(const QString& path, const QString& iface, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall("org.bluez", path, iface, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    // A connected device with an icon and, when given, a battery level.
    void device(const QString& address, const QString& alias, const QString& icon, std::optional<int> level) {
        // Adding a device leaves it unconnected, so connecting is a step of its own; the test
        // below uses this for its mouse.
        call("/org/bluez", "org.bluez.Mock", "AddDevice", {"hci0", address, alias});
        call("/org/bluez", "org.bluez.Mock", "ConnectDevice", {"hci0", address});
        // The object path is made from the address: 11:22:33:44:55:01 becomes
        // dev_11_22_33_44_55_01. The copy is needed because replace changes the string in place.
        const QString path = "/org/bluez/hci0/dev_" + QString(address).replace(':', '_');
        call(path, "org.freedesktop.DBus.Mock", "UpdateProperties", {"org.bluez.Device1", QVariantMap{{"Icon", icon}}});
        // Without a level the battery interface is not added at all. The level goes out as uchar
        // because BlueZ publishes the percentage as a D-Bus byte.
        if (level)
            call(path, "org.freedesktop.DBus.Mock", "AddProperties",
                 {"org.bluez.Battery1", QVariantMap{{"Percentage", QVariant::fromValue(uchar(*level))}}});
    }
};

TEST_F(BlueZPeer, ConnectedDevicesWithABattery) {
    // The devices are created under hci0, so the adapter has to exist first.
    call("/org/bluez", "org.bluez.Mock", "AddAdapter", {"hci0", "lumbra-test"});
    device("11:22:33:44:55:01", "Quiet Buds", "audio-headset", 15);
    device("11:22:33:44:55:02", "Desk Keyboard", "input-keyboard", 55);
    device("11:22:33:44:55:03", "Speaker", "audio-card", std::nullopt); // no battery: left out
    // It gets a battery of 5 all the same, so only the missing connection can keep it out of the
    // list.
    call("/org/bluez", "org.bluez.Mock", "AddDevice", {"hci0", "11:22:33:44:55:04", "Far Mouse"}); // not connected
    call("/org/bluez/hci0/dev_11_22_33_44_55_04", "org.freedesktop.DBus.Mock", "AddProperties",
         {"org.bluez.Battery1", QVariantMap{{"Percentage", QVariant::fromValue(uchar(5))}}});

    ScopedManualClock clock;
    auto bluez = std::make_shared<CountingBlueZ>(conn);
    BatteryDevices model(bluez);
    QSignalSpy changed(&model, &BatteryDevices::changed);
    model.refreshIfStale();
    // The first answer is not in yet, so the age has to count from the moment of asking.
    model.refreshIfStale(); // at once: nothing more
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 5000));
    EXPECT_EQ(model.devices(), (QList<D>{{"Desk Keyboard", 55, "Keyboard"}, {"Quiet Buds", 15, "Headphones"}}));

    clock.clock.advance(300);
    model.refreshIfStale(); // 300 s is not more than 300 s
    // Lets any query that did start finish first; otherwise the count could be read too early and
    // miss it.
    settleWorkers();
    EXPECT_EQ(bluez->queries.load(), 1);
    // Now 301 s have passed, which is over the limit, so the second query goes out.
    clock.clock.advance(1);
    model.refreshIfStale();
    settleWorkers();
    EXPECT_EQ(bluez->queries.load(), 2);
}

// A failed query still sets the time of the last refresh. The clock does not move, so the second
// call asks nothing and the count stays at 1; an absent daemon is not asked again on every
// refresh.
TEST(BatteryDevices, WithoutAnAnswerTheListEmptiesAndStillCounts) {
    ScopedManualClock clock;
    auto bluez = std::make_shared<CountingBlueZ>(QDBusConnection(QString())); // never connected
    BatteryDevices model(bluez);
    model.refreshIfStale();
    settleWorkers();
    EXPECT_TRUE(model.devices().isEmpty());
    model.refreshIfStale();
    settleWorkers();
    EXPECT_EQ(bluez->queries.load(), 1);
}

} // namespace
