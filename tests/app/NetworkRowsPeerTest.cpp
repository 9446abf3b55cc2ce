// The program's own network rows on a private system bus carrying python3-dbusmock's
// NetworkManager: the joined network shows, the day's traffic adds up, and clearing forgets it.
#include "app/NetworkRowRegistrations.h"
#include "app/SettingsActionRegistrations.h"
#include "monitors/Net.h"
#include "platform/files/Defaults.h"
#include "settings/ConnectivityRows.h"
#include "settings/DynamicRows.h"
#include "settings/NetworkTotalsRows.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsData.h"
#include "settings/SimpleRow.h"
#include "settings/SpacesRows.h"
#include "ui/TextBlock.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The name the mock owns on the bus: the test waits for it to appear and sends its own calls to
// it.
const QString kNM = QStringLiteral("org.freedesktop.NetworkManager");

// Finds an interpreter that can really import dbusmock, by running the import, because a Python
// without the module is no use here. The result is empty when neither candidate will do, and the
// test is then skipped.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        // findExecutable gives an empty string when the search path has no python3.
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

// Calls a method of the mock's control interface and waits up to five seconds for the answer. An
// error reply marks the test as failed but does not stop it. The first returned value comes back
// as text, or an empty string when the method returns nothing.
QString call(QDBusConnection& c, const QString& path, const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(kNM, path, "org.freedesktop.DBus.Mock", method);
    m.setArguments(args);
    const QDBusMessage reply = c.call(m, QDBus::Block, 5000);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

} // namespace

// The models are the program's shared ones, so the bus must be in place before their first use:
// each test runs in a process of its own.
TEST(NetworkRowsPeer, ConnectivityTodayAndClearing) {
    // Declared first so that it is destroyed last: the mock is stopped while its bus still exists.
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
        GTEST_SKIP() << "no private bus: " << why.toStdString();
    const QString python = mockPython();
    if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
    // Must come before the mock starts and before the program's models first use the system bus:
    // the child inherits the variable, and this process reads it when it connects.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    // A separate named connection for steering the mock, independent of the one the program's
    // models open for themselves.
    QDBusConnection c = QDBusConnection::connectToBus(bus.address(), "rows-peer");
    QProcess mock;
    // Lets the mock's own error output appear in the test log, where a failed start can be
    // understood.
    mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock.start(python, {"-m", "dbusmock", "--system", "--template", "networkmanager"});
    ASSERT_TRUE(mock.waitForStarted(5000));
    // Runs on every way out from here on, including a failed assertion or a skip, both of which
    // return from the test. The mock gets three seconds to end by itself before it is killed.
    const auto stop = qScopeGuard([&] {
        mock.terminate();
        if (!mock.waitForFinished(3000)) mock.kill();
    });
    // A started process does not yet own its name on the bus, and calls sent before that would
    // fail, so the test waits for the registration.
    if (!QTest::qWaitFor([&] { return c.interface()->isServiceRegistered(kNM).value(); }, 10000))
        GTEST_SKIP() << "the NetworkManager stand-in did not start";

    // "Lab Net": WPA2 on 5 GHz, joined.
    const QString device = call(c, "/org/freedesktop", "AddWiFiDevice", {"wlan0", "wlp3s0", 100});
    // The casts fix the D-Bus types: Qt sends a quint32 as an unsigned integer and a uchar as a
    // byte, while a plain int would go out as a signed one.
    const QString ap = call(c, "/org/freedesktop", "AddAccessPoint",
                            {device, "lab", "Lab Net", "00:11:22:33:44:55", quint32(2), quint32(5180), quint32(54000),
                             QVariant::fromValue(uchar(80)), quint32(0x108)});
    // AddProperty takes its value as a D-Bus variant, hence the extra QDBusVariant around the
    // object path. This property is what ties the device to the access point just added.
    call(c, device, "AddProperty",
         {"org.freedesktop.NetworkManager.Device.Wireless", "ActiveAccessPoint",
          QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(ap))))});

    registerSettingDefaults();
    // Points the echo request at this machine, so the test needs no outside network.
    Defaults::shared().set("net.echoHost", "http://127.0.0.1:1/");
    registerNetworkRows();
    registerSettingsActions();

    // The unique_ptr owns the widget; connectivity is the same object seen as its real type, and
    // is null if the id made some other row.
    std::unique_ptr<QWidget> status(DynamicRows::make("connectivityStatus", nullptr));
    auto* connectivity = qobject_cast<ConnectivityRows*>(status.get());
    ASSERT_TRUE(connectivity);
    status->show();
    // The network's name arrives over the bus some time after the row is made. Security and band
    // are read straight after this wait, without a wait of their own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return connectivity->wifiRow()->value()->text() == "Lab Net"; }, 10000))
        << connectivity->wifiRow()->value()->text().toStdString();
    EXPECT_EQ(Net::shared().security(), "WPA2 Personal");
    EXPECT_EQ(Net::shared().band(), "5 GHz");

    // Two samples of the real counters make today's entry, whatever traffic there was.
    std::unique_ptr<QWidget> totalsWidget(DynamicRows::make("networkTotals", nullptr));
    auto* totals = qobject_cast<NetworkTotalsRows*>(totalsWidget.get());
    ASSERT_TRUE(totals);
    Net::shared().sample();
    Net::shared().sample();
    if (Net::shared().days().isEmpty()) GTEST_SKIP() << "this machine has no network card counters";
    // Only the form of the text is checked, because the figures depend on the machine the test
    // runs on.
    const QString today = totals->rows()[0]->value()->text();
    EXPECT_TRUE(today.contains(" down · ") && today.endsWith(" up")) << today.toStdString();
    EXPECT_TRUE(Defaults::shared().hasStored("net.days"));

    // Clearing has to reach three places: the model's days, the stored copy that would otherwise
    // bring them back, and the rows that were built before the history was cleared.
    SettingsActions::run("Clear Network History", "connectivity");
    EXPECT_TRUE(Net::shared().days().isEmpty());
    EXPECT_FALSE(Defaults::shared().hasStored("net.days"));
    for (const SimpleRow* row : totals->rows()) EXPECT_EQ(row->value()->text(), "Zero KB down · Zero KB up");

    std::unique_ptr<QWidget> spaces(DynamicRows::make("currentSpace", nullptr));
    auto* rows = qobject_cast<SpacesRows*>(spaces.get());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->currentRow()->value()->text(), "Desktop 1") << "no window manager here";
    EXPECT_EQ(rows->countRow()->value()->text(), "1");
    // Drops Qt's named entry for the connection; the local copy keeps it usable until the test
    // returns.
    QDBusConnection::disconnectFromBus("rows-peer");
}
