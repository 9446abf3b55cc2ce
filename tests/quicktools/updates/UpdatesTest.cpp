// Package updates against stand-ins: a fake brew and a fake flatpak in a temporary folder that
// print fixed answers and record their arguments, and PackageKit scripted on a private bus
// (python3-dbusmock's generic objects and methods).
#include "quicktools/updates/Updates.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/session/PackageKit.h"
#include "quicktools/updates/UpdatesTab.h"
#include "support/PrivateBus.h"
#include "support/TestFiles.h"
#include "ui/IslandButton.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Item = Updates::Item;
using Source = Updates::Source;

// Writes an executable shell script into the folder and returns its path. The script first appends
// its arguments as one line to its own path plus ".argv", so a run with outdated and --json=v2
// leaves the line "outdated --json=v2". The body finds its other side files through $0 in the same
// way, which keeps two scripts in one folder apart.
QString program(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.path() + '/' + name;
    writeFile(path, "#!/bin/sh\necho \"$@\" >> \"$0.argv\"\n" + body + "\n");
    // setPermissions replaces the whole set, so reading is listed beside executing: the shell has
    // to read a script to run it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Gives one entry per recorded run, in the order the runs wrote their lines. A script that never
// ran has no record file and gives an empty list, so callers can compare counts without a special
// case.
QStringList argv(const QString& path) {
    QFile f(path + ".argv");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The answer to "outdated" comes from a ".json" file beside the script, and a ".fail" file makes
// "upgrade" fail, so a test picks the outcome by writing files. The closing exit 0 is needed:
// without the marker the bracket test itself returns 1, which would become the script's status.
const QByteArray kBrew = R"(case "$1" in
  outdated) cat "$0.json" 2>/dev/null ;;
  upgrade) [ -e "$0.fail" ] && exit 1; exit 0 ;;
esac)";

// In the raw string \t and \n reach the shell unexpanded and printf turns them into tabs and line
// ends. The two lists differ on purpose: org.example.New is pending but neither installed nor
// versioned, and org.other.App is installed but not pending.
const QByteArray kFlatpak = R"(case "$1" in
  remote-ls) printf 'org.gimp.GIMP\t2.10.38\norg.example.New\t\n' ;;
  list) printf 'org.gimp.GIMP\t2.10.36\norg.other.App\t1\n' ;;
  update) [ -e "$0.fail" ] && exit 1; exit 0 ;;
esac)";

// Runs the event loop until the check ends, for at most ten seconds. Call it after the check has
// started, since an idle Updates passes at once. A failed assertion here leaves only this helper;
// the calling test goes on.
void waitChecked(Updates& u) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !u.checking(); }, 10000));
}

// The model is shared by the whole process, so this reads the message it holds at that moment,
// whoever set it. No message and a message without text both give an empty string.
QString hudText() {
    const auto& hud = NotchModel::shared().hud();
    return hud && hud->text ? *hud->text : QString();
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, which searches the namespace Updates is
// declared in, so it must stay outside the unnamed namespace. The source is not printed: two items
// that differ only there look alike in a failure message.
void PrintTo(const Updates::Item& i, std::ostream* os) {
    *os << (i.id + " " + i.current + " " + i.latest + " " + i.ref).toStdString() << (i.cask ? " cask" : "");
}

TEST(UpdatesBrew, ReadsTheOutdatedReportFormulaeFirst) {
    // Each entry covers one shape: several installed versions (the last, 1.2, counts), no name
    // (the entry is dropped), no versions at all (both become "?"), and casks whose installed
    // version is a plain string or an empty array. Five entries thus give four items.
    const QByteArray json = R"({"formulae":[
        {"name":"wget","installed_versions":["1.0","1.2"],"current_version":"1.3"},
        {"installed_versions":["1"],"current_version":"2"},
        {"name":"jq","installed_versions":[]}],
      "casks":[
        {"name":"firefox","installed_versions":"3.1","current_version":"3.2"},
        {"name":"zed","installed_versions":[],"current_version":"0.9"}]})";
    const QList<Item> items = Updates::parseBrew(json);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], (Item{"wget", "1.2", "1.3", false, Source::Homebrew, "wget"}));
    EXPECT_EQ(items[1], (Item{"jq", "?", "?", false, Source::Homebrew, "jq"}));
    EXPECT_EQ(items[2], (Item{"firefox", "3.1", "3.2", true, Source::Homebrew, "firefox"}));
    EXPECT_EQ(items[3], (Item{"zed", "?", "0.9", true, Source::Homebrew, "zed"}));
    // Covers empty input, text that is not JSON, an array at the root, and members of the wrong
    // type: an object where a list belongs and a number inside a list. Each must give an empty
    // list.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not json"), QByteArray("[1,2]"),
                                  QByteArray(R"({"formulae":{"name":"x"},"casks":[1]})")})
        EXPECT_TRUE(Updates::parseBrew(bad).isEmpty()) << bad.toStdString();
}

TEST(UpdatesBrew, TheFirstInstallPlaceThatIsAnExecutableFileWins) {
    QTemporaryDir a, b;
    const QString first = a.path() + "/brew", second = b.path() + "/brew";
    EXPECT_FALSE(Updates::locateBrew({first, second}));
    program(b, "brew", "");
    EXPECT_EQ(Updates::locateBrew({first, second}), second);
    // The file now exists at the preferred place but cannot be run, so the search must pass over
    // it. Only the permission change below lets the order of the list decide.
    writeFile(first, "not executable");
    EXPECT_EQ(Updates::locateBrew({first, second}), second);
    QFile::setPermissions(first, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(Updates::locateBrew({first, second}), first);
    EXPECT_EQ(Updates::brewCandidates("/home/u"),
              (QStringList{"/home/linuxbrew/.linuxbrew/bin/brew", "/home/u/.linuxbrew/bin/brew"}));
}

TEST(UpdatesFlatpak, PendingApplicationsWithTheirInstalledVersions) {
    // The heading line and the blank line must not become rows. org.x.Y has an empty version and
    // is missing from the installed list, so both of its versions read "?". Flatpak rows carry the
    // cask flag as true.
    const QList<Item> items = Updates::parseFlatpak("Application ID\tVersion\norg.gimp.GIMP\t2.10.38\norg.x.Y\t\n\n",
                                                    "org.gimp.GIMP\t2.10.36\n");
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (Item{"org.gimp.GIMP", "2.10.36", "2.10.38", true, Source::Flatpak, "org.gimp.GIMP"}));
    EXPECT_EQ(items[1], (Item{"org.x.Y", "?", "?", true, Source::Flatpak, "org.x.Y"}));
}

TEST(UpdatesCheck, BrewAndFlatpakMakeOneListAndUpgradesRunTheirCommands) {
    QTemporaryDir dir;
    const QString brew = program(dir, "brew", kBrew);
    const QString flatpak = program(dir, "flatpak", kFlatpak);
    writeFile(brew + ".json", R"({"formulae":[{"name":"wget","installed_versions":["1.2"],"current_version":"1.3"}],
                                  "casks":[{"name":"firefox","installed_versions":"3.1","current_version":"3.2"}]})");
    Updates u({brew, flatpak, nullptr});
    u.check();
    // check() only starts the work: the flag is set before it returns, while the items arrive once
    // the event loop runs.
    EXPECT_TRUE(u.checking());
    EXPECT_EQ(u.status(), QString::fromUtf8("Checking\u2026"));
    u.check(); // dropped while one runs
    waitChecked(u);
    QStringList ids;
    for (const Item& i : u.items()) ids << i.id;
    // The order is fixed: formula, cask, then the Flatpak applications as remote-ls printed them.
    // org.other.App gets no row because nothing is pending for it.
    EXPECT_EQ(ids, (QStringList{"wget", "firefox", "org.gimp.GIMP", "org.example.New"}));
    EXPECT_EQ(u.status(), "4 updates");
    // A single recorded run shows that the second check() started nothing.
    EXPECT_EQ(argv(brew), QStringList{"outdated --json=v2"});
    EXPECT_EQ(argv(flatpak), (QStringList{"remote-ls --updates --app --columns=application,version",
                                          "list --app --columns=application,version"}));

    // The loop never returns to the event loop, so no upgrade can be reported as finished before
    // the count of four is read below.
    for (const Item& item : u.items()) u.upgrade(item);
    EXPECT_EQ(u.upgrading().size(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return u.upgrading().isEmpty(); }, 10000));
    EXPECT_TRUE(u.items().isEmpty());
    // Drops the check's own runs, one for brew and two for flatpak, leaving the upgrades. They are
    // sorted because several upgrades are under way together and the order of their records is not
    // part of the rule.
    QStringList brewRuns = argv(brew).mid(1), flatpakRuns = argv(flatpak).mid(2);
    brewRuns.sort();
    flatpakRuns.sort();
    EXPECT_EQ(brewRuns, (QStringList{"upgrade --cask firefox", "upgrade wget"}));
    EXPECT_EQ(flatpakRuns,
              (QStringList{"update --noninteractive org.example.New", "update --noninteractive org.gimp.GIMP"}));
    // Only the start is compared, since the message names whichever upgrade reported last.
    EXPECT_TRUE(hudText().startsWith("Updated "));
}

TEST(UpdatesCheck, AFailedUpgradeKeepsTheRowAndSaysSo) {
    QTemporaryDir dir;
    const QString brew = program(dir, "brew", kBrew);
    writeFile(brew + ".json", R"({"formulae":[{"name":"wget","installed_versions":["1.2"],"current_version":"1.3"}]})");
    writeFile(brew + ".fail", "");
    Updates u({brew, std::nullopt, nullptr});
    u.check();
    waitChecked(u);
    ASSERT_EQ(u.items().size(), 1);
    u.upgrade(u.items()[0]);
    // upgrading() empties after a failure as well as after a success, so this wait does not tell
    // the outcome; the row that stays and the message do.
    ASSERT_TRUE(QTest::qWaitFor([&] { return u.upgrading().isEmpty(); }, 10000));
    EXPECT_EQ(u.items().size(), 1);
    EXPECT_EQ(hudText(), "Couldn't update wget");
    EXPECT_EQ(NotchModel::shared().hud()->tint, NamedColors::color(NamedColor::Orange));
}

TEST(UpdatesCheck, BadOutputStillCompletesEmptyAndStaleChecksWaitAnHour) {
    // Only the manual clock moves the hour along; the processes and the waits still run in real
    // time.
    ScopedManualClock clock;
    QTemporaryDir dir;
    const QString brew = program(dir, "brew", "echo garbage");
    Updates u({brew, std::nullopt, nullptr});
    // An Updates that has never checked counts as stale, so this starts the first run.
    u.checkIfStale();
    waitChecked(u);
    EXPECT_TRUE(u.items().isEmpty());
    ASSERT_TRUE(u.lastCheck());
    // Unreadable output still stamps the time, so a broken report is not asked for again until the
    // hour is over.
    EXPECT_EQ(*u.lastCheck(), clock.clock.now());
    EXPECT_EQ(u.status(), "0 updates");
    // The limit is exclusive: at exactly 3600 seconds the result still counts as fresh, and one
    // millisecond more makes it stale. The two recorded runs at the end confirm that the call at
    // the limit started nothing.
    clock.clock.advance(3600);
    u.checkIfStale();
    EXPECT_FALSE(u.checking());
    clock.clock.advance(0.001);
    u.checkIfStale();
    EXPECT_TRUE(u.checking());
    waitChecked(u);
    EXPECT_EQ(argv(brew).size(), 2);
}

TEST(UpdatesTabView, WithoutAManagerTheStatusSaysSoAndCheckIsOff) {
    Updates u({std::nullopt, std::nullopt, nullptr});
    UpdatesTab tab(u);
    tab.show();
    EXPECT_EQ(tab.statusText(), "No package manager found");
    EXPECT_FALSE(tab.checkButton()->isEnabled());
    EXPECT_TRUE(tab.storeButton()->isEnabled());
    EXPECT_EQ(tab.storeButton()->text(), "App Store");
    EXPECT_TRUE(tab.rows().isEmpty());
    // With no source to ask, check() must not enter the checking state. The flag is read at once,
    // without an event loop turn that could hide a short change.
    u.check();
    EXPECT_FALSE(u.checking());
}

TEST(UpdatesTabView, RowsShowVersionsAndTurnIntoSpinnersWhileTheyUpdate) {
    QTemporaryDir dir;
    // This "upgrade" loops until a ".go" file appears, which holds the row in its updating state
    // for as long as the assertions need. The quick script used by the other tests could finish
    // before they looked.
    const QString brew = program(
        dir, "brew",
        "case \"$1\" in outdated) cat \"$0.json\";; upgrade) while [ ! -e \"$0.go\" ]; do sleep 0.01; done;; esac");
    writeFile(brew + ".json", R"({"formulae":[{"name":"wget","installed_versions":["1.2"],"current_version":"1.3"}],
                                  "casks":[{"name":"firefox","installed_versions":"3.1","current_version":"3.2"}]})");
    Updates u({brew, std::nullopt, nullptr});
    UpdatesTab tab(u);
    tab.show(); // showing checks when stale
    waitChecked(u);
    EXPECT_EQ(tab.statusText(), "2 updates");
    ASSERT_EQ(tab.rows().size(), 2);
    EXPECT_EQ(tab.rows()[0]->versionsText(), QString::fromUtf8("1.2 \u2192 1.3"));
    ASSERT_TRUE(tab.rows()[0]->updateButton());
    QTest::mouseClick(tab.rows()[0]->updateButton(), Qt::LeftButton);
    // Lets the tab take in the change. The rows are asked for again afterwards instead of being
    // kept across the event loop, as the tab may have replaced them.
    QCoreApplication::processEvents();
    ASSERT_EQ(tab.rows().size(), 2);
    EXPECT_TRUE(tab.rows()[0]->upgradingShown());
    EXPECT_FALSE(tab.rows()[0]->updateButton());
    ASSERT_TRUE(tab.rows()[1]->updateButton()); // the other row stays usable
    EXPECT_TRUE(tab.rows()[1]->updateButton()->isEnabled());
    writeFile(brew + ".go", "");
    // Only wget was started, so releasing the script removes that row and leaves firefox.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.rows().size() == 1; }, 10000));
    EXPECT_EQ(tab.statusText(), "1 updates");
}

namespace {

const QString kPython = "/usr/bin/python3";
const QString kMock = "org.freedesktop.DBus.Mock";

// Each transaction is a new object; Package and Finished follow the call. An update of a package
// whose id starts with "broken" fails.
const QString kCreateTransaction = R"py(self.n = getattr(self, 'n', 0) + 1
p = '/t%d' % self.n
T = 'org.freedesktop.PackageKit.Transaction'
self.AddObject(p, T, {}, [
  ('SetHints', 'as', '', ''),
  ('GetUpdates', 't', '', "self.EmitSignal('', 'Package', 'uss', [dbus.UInt32(2), 'vim;2:9.1;amd64;debian', 'Vi']); self.EmitSignal('', 'Package', 'uss', [dbus.UInt32(2), 'broken;2.0;amd64;debian', '']); self.EmitSignal('', 'Finished', 'uu', [dbus.UInt32(1), dbus.UInt32(5)])"),
  ('Resolve', 'tas', '', "for n in args[1]:\n  if n == 'vim': self.EmitSignal('', 'Package', 'uss', [dbus.UInt32(1), n + ';1.0;amd64;installed', ''])\nself.EmitSignal('', 'Finished', 'uu', [dbus.UInt32(1), dbus.UInt32(5)])"),
  ('UpdatePackages', 'tas', '', "ok = not args[1][0].startswith('broken')\nif not ok: self.EmitSignal('', 'ErrorCode', 'us', [dbus.UInt32(3), 'no'])\nself.EmitSignal('', 'Finished', 'uu', [dbus.UInt32(1 if ok else 2), dbus.UInt32(5)])"),
])
ret = dbus.ObjectPath(p))py";

// Gives each test its own bus and connection. The PackageKit peer is not started here, so a test
// can also run without one.
struct PackageKitPeer : ::testing::Test {
    PrivateBus bus;
    QProcess mock;
    // Only a placeholder, unconnected until SetUp assigns the real connection.
    QDBusConnection conn{QString()};

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private bus: " << why.toStdString();
        // A trial import decides by its exit code. A Python that cannot be started gives a
        // non-zero result too, so both cases skip the test instead of failing it.
        if (QProcess::execute(kPython, {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "packagekit-test");
        ASSERT_TRUE(conn.isConnected());
    }
    // Runs even when SetUp skipped, so the mock may never have been started; hence the look at its
    // state.
    void TearDown() override {
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000)) mock.kill();
        }
        // Qt keeps connections by name. Without this, the next test's connectToBus would get the
        // connection to this test's bus back under the same name.
        QDBusConnection::disconnectFromBus("packagekit-test");
    }
    void startPackageKit() {
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(kPython,
                   {"-m", "dbusmock", "--session", PackageKit::kService, PackageKit::kPath, PackageKit::kInterface});
        ASSERT_TRUE(mock.waitForStarted(5000));
        // A started process is not yet a reachable service: the AddMethod call below needs the
        // name to be on the bus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(PackageKit::kService).value(); },
                                    10000));
        QDBusMessage m = QDBusMessage::createMethodCall(PackageKit::kService, PackageKit::kPath, kMock, "AddMethod");
        m.setArguments({"", "CreateTransaction", "", "o", kCreateTransaction});
        // The blocking call means CreateTransaction exists before the test builds its PackageKit.
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
};

} // namespace

TEST_F(PackageKitPeer, PendingUpdatesAreFormulaRowsAndAnUpdateReportsItsTransaction) {
    startPackageKit();
    PackageKit kit(conn);
    // The look for the service is asynchronous, so available() is read only after probed() turns
    // true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kit.probed(); }, 5000));
    EXPECT_TRUE(kit.available());
    Updates u({std::nullopt, std::nullopt, &kit});
    EXPECT_TRUE(u.hasManager());
    u.check();
    waitChecked(u);
    ASSERT_EQ(u.items().size(), 2);
    // The id "vim;2:9.1;amd64;debian" supplies the name and the new version and is kept whole as
    // the reference for the update. The installed 1.0 comes from the separate Resolve answer,
    // which knows nothing of "broken".
    EXPECT_EQ(u.items()[0], (Item{"vim", "1.0", "2:9.1", false, Source::PackageKit, "vim;2:9.1;amd64;debian"}));
    EXPECT_EQ(u.items()[1].current, "?");

    // The failing package goes first: its row stays, so vim is still at index 0 for the second
    // upgrade.
    u.upgrade(u.items()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return u.upgrading().isEmpty(); }, 10000));
    EXPECT_EQ(hudText(), "Couldn't update broken");
    EXPECT_EQ(u.items().size(), 2);

    u.upgrade(u.items()[0]);
    EXPECT_TRUE(u.isUpgrading(u.items()[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return u.upgrading().isEmpty(); }, 10000));
    EXPECT_EQ(hudText(), "Updated vim");
    ASSERT_EQ(u.items().size(), 1);
    EXPECT_EQ(u.items()[0].id, "broken");
}

TEST_F(PackageKitPeer, WithoutPackageKitOnTheBusThereIsNoManager) {
    PackageKit kit(conn);
    // Finding nothing also completes the probe; probed() means answered, not found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kit.probed(); }, 5000));
    EXPECT_FALSE(kit.available());
    Updates u({std::nullopt, std::nullopt, &kit});
    EXPECT_FALSE(u.hasManager());
    EXPECT_EQ(u.status(), "No package manager found");
    // Debian without PackageKit running: apt is there, and the status names what is missing.
    Updates debian({std::nullopt, std::nullopt, &kit, QString("apt")});
    // The fourth value only changes the wording of the status. It does not count as a manager.
    EXPECT_FALSE(debian.hasManager());
    EXPECT_EQ(debian.status(), "PackageKit is not running, so apt's updates can't be checked");
}
