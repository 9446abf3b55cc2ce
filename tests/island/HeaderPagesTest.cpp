// The battery, statistics and ports pages of the header.
#include "island/BatteryPage.h"
#include "island/PortsPage.h"
#include "island/StatsPage.h"

#include "core/AppQuit.h"
#include "monitors/Battery.h"
#include "monitors/Devices.h"
#include "platform/files/Defaults.h"
#include "platform/session/BlueZ.h"
#include "platform/system/Processes.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"
#include "ui/TextLine.h"

#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

// The source directory is compiled in, so the fixtures are found from any working directory.
QString fixture(const char* path) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/") + path; }

// Counts quit requests in quits, so a test can tell the app's own way out from a signal. The
// connection captures this while AppQuit::shared() outlives the test, so TearDown must disconnect
// it or a later request would write to a destroyed fixture.
struct Pages : ::testing::Test {
    void SetUp() override {
        registerSettingDefaults();
        // A short process interval keeps the tests that wait for a listing quick.
        SystemStats::setProcessIntervalMs(5);
        quitCount = QObject::connect(&AppQuit::shared(), &AppQuit::requested, [this] { ++quits; });
    }
    void TearDown() override { QObject::disconnect(quitCount); }
    int quits = 0;
    QMetaObject::Connection quitCount;
};

// A child that sleeps until it is signalled.
std::unique_ptr<QProcess> sleeper() {
    // QProcess kills a child that is still running when it is destroyed, so a test that fails
    // early leaves no sleeper behind.
    auto p = std::make_unique<QProcess>();
    p->start("/bin/sleep", {"30"});
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
}

// Waits with the event loop running, and gives false if the child still runs after 5 s.
bool ended(QProcess& p) {
    return QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 5000);
}

} // namespace

TEST_F(Pages, BatteryPageCards) {
    Battery b(fixture("power_supply/charging-usb-pd"));
    Devices devices{std::make_shared<BlueZ>(QDBusConnection(QString()))}; // no bus: BlueZ cannot answer
    BatteryPage page(b, devices);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available() && b.temperature(); }, 5000)) << "showing reads health";
    b.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.percentText() == "60%"; }, 5000));
    EXPECT_EQ(page.detailText(), "Charging");
    Defaults::shared().set("stats.fahrenheit", true);
    EXPECT_EQ(page.healthValues(), (QStringList{"100%", "—", "31.2°C", "65 W adapter"})) << "always Celsius";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.deviceLines().isEmpty() && devices.airPods() != "—"; }, 5000));
    EXPECT_EQ(page.deviceLines(), QStringList{"Bluetooth is unavailable"});

    // An adapter of unknown wattage is named without a number, and unplugged gives "Battery" even
    // when a wattage is known.
    const std::tuple<bool, std::optional<int>, const char*> power[] = {
        {true, 96, "96 W adapter"}, {true, std::nullopt, "Adapter"}, {false, 96, "Battery"}};
    for (const auto& [plugged, watts, text] : power) EXPECT_EQ(BatteryPage::powerText(plugged, watts), text);
}

TEST_F(Pages, BatteryPageWithoutABattery) {
    Battery b(fixture("power_supply/desktop"));
    Devices devices{std::make_shared<BlueZ>(QDBusConnection(QString()))};
    BatteryPage page(b, devices);
    page.show();
    // Battery reads answer one after another, so once a later one has, the page's read has too.
    Battery after(fixture("power_supply/charging-usb-pd"));
    after.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after.available(); }, 3000));
    // Missing readings show a dash, so they cannot be taken for a real 0%.
    EXPECT_EQ(page.percentText(), "—");
    EXPECT_EQ(page.detailText(), "No battery found");
    EXPECT_EQ(page.healthValues(), (QStringList{"—", "—", "—", "—"}));
}

TEST_F(Pages, StatsPageListsProcessesAndLevels) {
    SystemStats s(fixture("proc/eight"), fixture("sys/none"));
    StatsPage page(s);
    EXPECT_EQ(page.levels(), (QStringList{"0%", "0%", "—", "0%"})) << "no graphics figure: no made-up 0 %";
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.lines().size() == 8; }, 5000));
    const auto first = page.lines().first();
    EXPECT_EQ(first.name, "systemd");
    EXPECT_EQ(first.value, "0%");
    EXPECT_EQ(first.memory, "12 MB");
    EXPECT_FALSE(first.quittable) << "pid 1 has no Quit";
    EXPECT_TRUE(page.lines()[1].quittable);
    const QList<StatsPage::Line> lines = page.lines();
    // Kernel threads such as kthreadd do not belong in the list.
    EXPECT_FALSE(
        std::any_of(lines.begin(), lines.end(), [](const StatsPage::Line& l) { return l.name == "kthreadd"; }));

    // By the energy estimate the same processes show, with a note that it is one.
    Defaults::shared().set("stats.rankBy", "Energy");
    s.loadProcesses();
    // Waits for the note itself: the page already had 8 lines from the first load, so their count
    // would not show that the new ranking has arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto notes = page.findChildren<TextLine*>();
            return std::any_of(notes.begin(), notes.end(),
                               [](const TextLine* t) { return t->text() == SystemStats::energyNote(); });
        },
        5000));
    EXPECT_EQ(page.lines().size(), 8);
    EXPECT_EQ(page.lines().first().value, "0.0") << "one decimal: a figure, not a percent";
}

TEST_F(Pages, QuitEndsTheListedChildOnly) {
    auto child = sleeper();
    const qint32 pid = qint32(child->processId());
    // The kernel reuses pids, so a process is identified by its pid together with its start time.
    const auto start = Processes::startTime(pid);
    ASSERT_TRUE(start);
    SystemStats s(fixture("proc/three"), fixture("sys/none"));
    StatsPage page(s);

    // A stale row (the pid now belongs to another start) is not signalled.
    page.quit({pid, "sleep", 0, 1, *start + 7});
    // False means the child did not finish within 300 ms, which gives a wrongly sent signal time
    // to take effect.
    EXPECT_FALSE(child->waitForFinished(300));
    EXPECT_EQ(child->state(), QProcess::Running);

    page.quit({pid, "sleep", 0, 1, *start});
    ASSERT_TRUE(ended(*child));
    // QProcess reports CrashExit for a child ended by a signal, so the sleep did not simply run
    // out.
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);

    // Our own process takes the normal way out; pid 0 and 1 are never signalled.
    page.quit({qint32(getpid()), "lumbra_tests", 0, 1, 0});
    EXPECT_EQ(quits, 1);
    // To kill(), pid 0 means the caller's whole process group, so a signal sent there would hit
    // the test run itself.
    page.quit({0, "group", 0, 1, 0});
    page.quit({1, "init", 0, 1, 0});
    EXPECT_EQ(quits, 1);
}

TEST_F(Pages, PortsPageShowsARealListenerWithItsPid) {
    QTcpServer server;
    // Port 0 lets the system pick a free port, so the test cannot clash with a service already
    // listening.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    PortsPage page;
    EXPECT_TRUE(page.loading());
    EXPECT_FALSE(page.showsEmpty()) << "only the progress indicator while the first listing is taken";
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.loading(); }, 5000));
    const QString port = ":" + QString::number(server.serverPort());
    const auto lines = page.lines();
    const auto row = std::find_if(lines.begin(), lines.end(), [&](const PortsPage::Line& l) { return l.port == port; });
    ASSERT_NE(row, lines.end()) << port.toStdString();
    EXPECT_EQ(row->pid, "pid " + QString::number(getpid()));
    EXPECT_TRUE(row->stoppable);

    // Stop on our own listener quits the normal way; nothing is signalled.
    const QList<Ports::Entry> entries = page.ports();
    // A UDP socket may use the same port number, so the protocol is compared as well as the port
    // text.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Ports::Entry& e) {
        return Ports::portText(e.address) == port && !e.udp;
    });
    ASSERT_NE(entry, entries.end());
    page.stop(*entry);
    EXPECT_EQ(quits, 1);
}

TEST_F(Pages, PortsPageStopsAChildListener) {
    QProcess child;
    // The child binds a free port and prints its number. The flush matters: output to a pipe is
    // buffered, so without it the number would stay in the child during its 30 s sleep and the 5 s
    // wait below would fail.
    child.start("/usr/bin/python3", {"-c", "import socket,time\n"
                                           "s=socket.socket(); s.bind(('127.0.0.1',0)); s.listen()\n"
                                           "print(s.getsockname()[1], flush=True); time.sleep(30)"});
    if (!child.waitForStarted(5000)) GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(child.waitForReadyRead(5000));
    const QString port = ":" + QString::fromUtf8(child.readLine()).trimmed();
    PortsPage page;
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.loading(); }, 5000));
    const auto entries = page.ports();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const Ports::Entry& e) { return Ports::portText(e.address) == port && !e.udp; });
    ASSERT_NE(it, entries.end());
    EXPECT_EQ(it->pid, child.processId());
    page.stop(*it);
    ASSERT_TRUE(ended(child));
    // Ended by a signal, not by its sleep running out.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // The listing after the Stop no longer has it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto now = page.lines();
            return std::none_of(now.begin(), now.end(), [&](const PortsPage::Line& l) { return l.port == port; });
        },
        5000));
}

TEST_F(Pages, PortsPageRowsEmptyListAndOverlappingLoads) {
    using E = Ports::Entry;
    PortsPage page;
    // Holds the first listing back until the second has been shown, which fixes the order in which
    // the two finish. The lister has to run off the main thread, or acquire() would block the very
    // code that later releases it.
    QSemaphore slowMayFinish;
    std::atomic<int> calls{0};
    page.setLister([&] {
        // The atomic increment gives each load its own number, even when two run at once.
        if (++calls == 1) {
            slowMayFinish.acquire(); // the first listing is the slow one
            return QList<E>{{"9-*:1", 9, "old", "*:1", false, 0}};
        }
        // One row for each display rule: an empty name becomes a dash and pid 0 cannot be stopped,
        // "[::1]:631" is cut to ":631", and a UDP port gets "/udp". The rows keep the lister's
        // order.
        return QList<E>{{"0-*:8080", 0, "", "*:8080", false, 0},
                        {"40-[::1]:631", 40, "cupsd", "[::1]:631", false, 0},
                        {"30-*:5353 udp", 30, "avahi-daemon", "*:5353", true, 0}};
    });
    page.show(); // first load: slow
    // The first load must be inside the lister before the page is shown again, or the second load
    // could become call 1 and block.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls >= 1; }, 5000));
    page.hide();
    page.show(); // shown again: a second load, quick this time
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.loading(); }, 5000));
    slowMayFinish.release();
    // Lets the released listing finish, so that a late result has had its chance to replace the
    // rows before they are compared.
    settleWorkers();
    // The older, slower listing finished last and was dropped.
    const QList<PortsPage::Line> expected{{":8080", "—", "pid 0", false},
                                          {":631", "cupsd", "pid 40", true},
                                          {":5353/udp", "avahi-daemon", "pid 30", true}};
    EXPECT_EQ(page.lines(), expected);

    PortsPage empty;
    empty.setLister([] { return QList<E>{}; });
    empty.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !empty.loading(); }, 5000));
    // The empty state appears only once a listing has come back with nothing; until then the page
    // counts as loading.
    EXPECT_TRUE(empty.showsEmpty());
}
