// The minute battery checks: the process-list parser, busy programs over consecutive checks on a
// virtual clock, low accessories, and the /proc sampler over a fake tree.
#include "monitors/BatteryWatch.h"

#include "core/NotchModel.h"
#include "monitors/Battery.h"
#include "monitors/BatteryDevices.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/BlueZ.h"
#include "platform/system/Processes.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <unistd.h>

namespace {

const QString kVestra = "/Applications/Vestra.app";
const QString kFiveLines =
    " 82.8 /Applications/Vestra.app/Contents/Frameworks/Vestra Helper (Renderer).app/Contents/MacOS/Vestra Helper "
    "(Renderer)\n"
    " 55.6 /Applications/Vestra.app/Contents/Frameworks/Vestra Helper.app/Contents/MacOS/Vestra Helper\n"
    " 79.0 /System/Library/PrivateFrameworks/SkyLight.framework/Resources/WindowServer\n"
    " 61.0 /usr/local/bin/node\n"
    "  2.0 /Applications/Mail.app/Contents/MacOS/Mail\n";

TEST(BatteryWatch, GroupsHelpersUnderTheirApplication) {
    // 82.8 and 55.6 add up to 138.4 for Vestra, because a path is cut at its outermost .app even
    // when the helper is a bundle of its own. WindowServer is left out despite its 79 %, and
    // Mail's 2 % is under the floor.
    const QHash<QString, double> apps = BatteryWatch::busyApps(kFiveLines);
    ASSERT_EQ(apps.size(), 2);
    EXPECT_NEAR(apps.value(kVestra), 138.4, 1e-9);
    EXPECT_EQ(apps.value("/usr/local/bin/node"), 61.0);
    EXPECT_EQ(BatteryWatch::name("/usr/local/bin/node"), "node");
    EXPECT_EQ(BatteryWatch::name(kVestra), "Vestra");
}

TEST(BatteryWatch, ParserEdges) {
    QString fifteen;
    // Each filler line is 20 characters with its line break, which lets left(20 * 14) below keep
    // 14 whole lines. At 1 % they are under the floor and add no entries.
    for (int i = 0; i < 15; ++i) fifteen += "  1.0 /usr/bin/idle\n";
    const struct {
        const char* what;
        QString text;
        QHash<QString, double> apps;
    } cases[] = {
        {"a 16th line is never read", fifteen + " 99.0 /usr/bin/late\n", {}},
        {"blank lines do not count as lines",
         "\n\n" + fifteen.left(20 * 14) + " 99.0 /usr/bin/late\n",
         {{"/usr/bin/late", 99.0}}},
        {"the 5 % floor", "  5.0 /usr/bin/five\n  4.9 /usr/bin/less\n", {{"/usr/bin/five", 5.0}}},
        {"the system's own programs",
         " 70 /usr/lib/xorg/Xorg\n 70 /usr/bin/Xwayland\n 70 kworker/3:1-events\n"
         " 70 /opt/lumbra/Lumbra\n 70 /usr/bin/gimp\n",
         {{"/usr/bin/gimp", 70.0}}},
        {"no path or no number", "80.0\n  abc /usr/bin/x\n nan /usr/bin/y\n", {}},
        {"inner spaces stay", " 12.5 /opt/My App/bin/my app\n", {{"/opt/My App/bin/my app", 12.5}}},
        {"nothing at all", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(BatteryWatch::busyApps(c.text), c.apps) << c.what;
}

TEST(BatteryWatch, TheDrainCard) {
    // Without a battery the model keeps its starting level, hence the 100% in the header.
    Battery none(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/desktop"));
    const SummaryCard card = BatteryWatch::card("/Applications/Safari.app", 158.4, 3, none);
    EXPECT_EQ(card.header, "Draining your battery · 100%");
    EXPECT_EQ(card.value, "Safari");
    EXPECT_EQ(card.label, "158% CPU");
    EXPECT_EQ(card.detail, "Busy for 3 min on battery · Click for details");
    EXPECT_NE(card.id, BatteryWatch::card("/Applications/Safari.app", 158.4, 3, none).id);
}

// A machine on its battery (or on power), with scripted process lists and accessories.
struct Machine : ::testing::Test {
    class Accessories : public BlueZ {
    public:
        // Gives a filled optional even when the list is empty. The fixture keeps its own pointer
        // to this object, so a test can change the list after the watch was built.
        std::optional<QList<Device>> devices() const override { return list; }
        QList<Device> list;
    };

    // Declared first, so it is made before the models and destroyed after them.
    ScopedManualClock clock;
    QTemporaryDir power;
    std::unique_ptr<Battery> battery;
    std::shared_ptr<Accessories> bluez = std::make_shared<Accessories>();
    BatteryDevices devices{bluez};
    NotchModel island;
    std::deque<QString> lists;
    QList<SummaryCard> shown;
    int menuUpdates = 0;
    // Declared last so that it is destroyed first: it refers to the battery, and its callbacks use
    // the lists and counters above.
    std::unique_ptr<BatteryWatch::Watch> watch;

    void SetUp() override {
        registerSettingDefaults();
        Defaults::shared().set("battery.drainWarnings", true);
        Defaults::shared().set("battery.accessoriesLow", true);
        ASSERT_TRUE(power.isValid());
        copyFixture("discharging");
        battery = std::make_unique<Battery>(power.path());
        readBattery();
        ASSERT_TRUE(battery->available());
        ASSERT_FALSE(battery->plugged());
        watch = std::make_unique<BatteryWatch::Watch>(
            BatteryWatch::Sources{*battery, devices, island, Defaults::shared(),
                                  [this] {
                                      // Read on the worker; the test queues the lists before each minute.
                                      if (lists.empty()) return QString();
                                      QString next = lists.front();
                                      lists.pop_front();
                                      return next;
                                  },
                                  [this](const SummaryCard& c) { shown << c; }, [this] { ++menuUpdates; }});
    }
    void copyFixture(const QString& name) {
        const QString from = LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/" + name;
        for (const QString& supply : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir(power.path()).mkpath(supply);
            for (const QString& file : QDir(from + '/' + supply).entryList(QDir::Files)) {
                // QFile::copy doesn't replace an existing file, so the old one goes first and one
                // fixture can be laid over another.
                QFile::remove(power.filePath(supply + '/' + file));
                QFile::copy(from + '/' + supply + '/' + file, power.filePath(supply + '/' + file));
            }
        }
    }
    // Polls until the reading shows what the files say.
    void readBattery(const std::function<bool()>& shows = {}) {
        // Without a condition this waits for a battery to be there at all. Once one has been read,
        // that is true at once, so a caller expecting a change has to pass its own condition, as
        // plug() does.
        battery->poll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows ? shows() : battery->available(); }, 5000));
    }
    void plug(bool on) {
        QFile f(power.filePath("AC/online"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(on ? "1\n" : "0\n");
        // Closed before the poll, so that the buffered byte is in the file when it is read.
        f.close();
        readBattery([&] { return battery->plugged() == on; });
    }
    // One minute check with this process list.
    void minute(const QString& list = {}) {
        lists.push_back(list);
        // Made before the check starts, or a quick answer could be emitted unseen.
        QSignalSpy drained(watch.get(), &BatteryWatch::Watch::drained);
        clock.clock.advance(60);
        watch->minute();
        settleWorkers();
        // The drained signal is expected on battery with the warnings on; in other states the wait
        // would run into its 5 s limit and fail. The count is looked at first because wait() sees
        // just the signals that come after it is called.
        if (battery->available() && !battery->plugged() && Defaults::shared().boolValue("battery.drainWarnings"))
            ASSERT_TRUE(drained.count() > 0 || drained.wait(5000));
        settleQueued();
    }
};

TEST_F(Machine, ReportedAfterThreeBusyMinutes) {
    const QString busy = " 60.0 /usr/bin/spin\n";
    minute(busy);
    minute(busy);
    EXPECT_TRUE(shown.isEmpty());
    // hot() holds the busy minutes in a row; the card comes when they reach three. 60 % is enough
    // to count, while 59 % is not, as the next test shows.
    EXPECT_EQ(watch->hot().value("/usr/bin/spin"), 2);
    minute(busy);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].value, "spin");
    EXPECT_EQ(shown[0].label, "60% CPU");
    EXPECT_EQ(shown[0].detail, "Busy for 3 min on battery · Click for details");
    EXPECT_TRUE(shown[0].header.startsWith("Draining your battery · "));
    // Still busy: again only once more than 30 minutes have passed.
    for (int i = 0; i < 30; ++i) minute(busy);
    EXPECT_EQ(shown.size(), 1);
    minute(busy);
    EXPECT_EQ(shown.size(), 2);
    // 3 + 30 + 1 checks, one update for each, whether or not a card was shown.
    EXPECT_EQ(menuUpdates, 34);
}

TEST_F(Machine, AQuietMinuteStartsTheCountAgain) {
    minute(" 60.0 /usr/bin/spin\n");
    minute(" 59.0 /usr/bin/spin\n");
    // One minute below 60 removes the entry instead of lowering its count, so minutes 3, 4 and 5
    // have to make up the three.
    EXPECT_FALSE(watch->hot().contains("/usr/bin/spin"));
    minute(" 60.0 /usr/bin/spin\n");
    minute(" 60.0 /usr/bin/spin\n");
    EXPECT_TRUE(shown.isEmpty());
    minute(" 60.0 /usr/bin/spin\n");
    EXPECT_EQ(shown.size(), 1) << "reported at minute 5, three busy minutes after the quiet one";
}

TEST_F(Machine, PluggingInEmptiesTheCounts) {
    minute(" 90.0 /usr/bin/spin\n");
    minute(" 90.0 /usr/bin/spin\n");
    plug(true);
    // The check made on power empties the counts. Had the two earlier minutes survived, the first
    // busy one after unplugging would make three and show a card.
    minute(" 90.0 /usr/bin/spin\n");
    EXPECT_TRUE(watch->hot().isEmpty());
    plug(false);
    minute(" 90.0 /usr/bin/spin\n");
    minute(" 90.0 /usr/bin/spin\n");
    EXPECT_TRUE(shown.isEmpty());
    minute(" 90.0 /usr/bin/spin\n");
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(Machine, TheSettingOffChecksNothing) {
    Defaults::shared().set("battery.drainWarnings", false);
    // One check more than a warning needs.
    for (int i = 0; i < 4; ++i) minute(" 90.0 /usr/bin/spin\n");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(watch->hot().isEmpty());
}

TEST_F(Machine, WithoutASystemBatteryNothingIsDrained) {
    battery = std::make_unique<Battery>(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/desktop"));
    battery->poll();
    // The read has to be finished before the assertion, since available() is also false while the
    // first answer is pending.
    settleWorkers();
    settleQueued();
    ASSERT_FALSE(battery->available());
    // The watch refers to the battery it was given, so the new battery needs a new watch. Its
    // process source repeats one busy program and ignores the queue that minute() fills.
    watch = std::make_unique<BatteryWatch::Watch>(BatteryWatch::Sources{*battery,
                                                                        devices,
                                                                        island,
                                                                        Defaults::shared(),
                                                                        [] { return QString(" 99.0 /usr/bin/spin\n"); },
                                                                        [this](const SummaryCard& c) { shown << c; },
                                                                        {}});
    for (int i = 0; i < 4; ++i) minute();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(watch->hot().isEmpty());
}

TEST_F(Machine, LowAccessoriesAreWarnedEverySixHours) {
    const auto device = [](const QString& name, int level) {
        BlueZ::Device d;
        d.alias = name;
        d.connected = true;
        d.battery = level;
        d.icon = "audio-headset";
        return d;
    };
    // 20 % is low and 21 % is not, so the buds and the pen are warned about and the keyboard is
    // not.
    bluez->list = {device("Quiet Buds", 20), device("Desk Keyboard", 21), device("Pen", 15)};
    minute(); // asks for the list; this minute still sees none
    EXPECT_FALSE(island.hud());
    minute();
    ASSERT_TRUE(island.hud());
    // Both low ones in the same minute: the later flash is the one on show.
    EXPECT_EQ(island.hud()->text, "Quiet Buds · 20%");
    EXPECT_EQ(island.hud()->icon, "headphones");
    EXPECT_TRUE(watch->once("device.Pen", 21600) == false) << "the pen was warned in that minute too";
    // Cleared so that a new flash can be told from the one already on show.
    island.setHUD(std::nullopt);
    minute();
    EXPECT_FALSE(island.hud()) << "not again within 6 hours";
    // Since the warning, the last check took 60 s, this adds 21490 s and the next check 60 s:
    // 21610 s, just over the 21600 s interval.
    clock.clock.advance(21600 - 110);
    minute();
    ASSERT_TRUE(island.hud());
    EXPECT_EQ(island.hud()->text, "Quiet Buds · 20%");
}

TEST(BatteryWatch, OnceIsStrictlyAfterTheInterval) {
    ScopedManualClock clock;
    NotchModel island;
    Battery none(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/desktop"));
    BatteryDevices devices(std::make_shared<BlueZ>(QDBusConnection(QString())));
    BatteryWatch::Watch watch({none, devices, island, Defaults::shared(), {}, {}, {}});
    EXPECT_TRUE(watch.once("k", 10));
    clock.clock.advance(10);
    // Exactly 10 s is still too early. This refusal doesn't restart the interval, or the call half
    // a second later would be refused as well.
    EXPECT_FALSE(watch.once("k", 10));
    clock.clock.advance(0.5);
    EXPECT_TRUE(watch.once("k", 10));
    EXPECT_TRUE(watch.once("other", 10));
}

// A fake /proc: a stat line per process, an executable link or a command line.
struct FakeProc {
    QTemporaryDir dir;
    // Calling this again for a pid rewrites its files, which is how a test lets a process run on:
    // larger utime and stime with the same start.
    void process(int pid, quint64 utime, quint64 stime, quint64 start, const QString& exe,
                 const QByteArray& cmdline = {}, bool kernel = false) {
        const QString base = dir.filePath(QString::number(pid));
        QDir().mkpath(base);
        QFile stat(base + "/stat");
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
        // cutime cstime priority nice threads itreal starttime vsize rss
        stat.write(QString("%1 (prog) S 1 1 1 0 -1 %2 0 0 0 0 %3 %4 0 0 20 0 1 0 %5 1000 10\n")
                       .arg(pid)
                       .arg(kernel ? 0x00200000 : 0)
                       .arg(utime)
                       .arg(stime)
                       .arg(start)
                       .toUtf8());
        // Without a link, the path has to come from the command line. An old link is removed first
        // because QFile::link fails on an existing name; the target need not exist.
        if (!exe.isEmpty()) {
            QFile::remove(base + "/exe");
            QFile::link(exe, base + "/exe");
        }
        QFile cmd(base + "/cmdline");
        ASSERT_TRUE(cmd.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cmd.write(cmdline);
    }
};

TEST(ProcessSampler, PerMinuteShares) {
    FakeProc proc;
    ASSERT_TRUE(proc.dir.isValid());
    const double hz = 100; // the test's ticks are written for this clock rate
    // The expected shares below hold at this tick rate alone, so the test is skipped at another.
    if (sysconf(_SC_CLK_TCK) != long(hz)) GTEST_SKIP() << "clock ticks are not 100 per second here";
    proc.process(10, 1000, 0, 5, "/usr/bin/spin");
    // The length is given because the text holds null bytes, and without it the array would end at
    // the first one. 15 characters of path, a null, 6 of --flag and a null make 23.
    proc.process(11, 50, 50, 6, "", QByteArray("/opt/other/tool\0--flag\0", 23)); // no readable link
    proc.process(12, 0, 0, 7, "/usr/bin/quiet");
    proc.process(2, 9000, 0, 1, "", {}, true); // a kernel thread
    BatteryWatch::ProcessSampler sampler(proc.dir.path());
    EXPECT_EQ(sampler.lines(60), "") << "the first look only learns the times";
    // A minute later: spin used 45 s of one core, tool 12 s; pid 13 started meanwhile with 3 s.
    proc.process(10, 4000, 1500, 5, "/usr/bin/spin");
    proc.process(11, 650, 650, 6, "", QByteArray("/opt/other/tool\0", 16));
    // Absent from the first look, so its 300 ticks count in full: 3 s of 60 is 5 %.
    proc.process(13, 200, 100, 900, "/usr/bin/newcomer");
    // 90000 more ticks would put it on top; its absence below shows that kernel threads are left
    // out.
    proc.process(2, 99000, 0, 1, "", {}, true);
    EXPECT_EQ(sampler.lines(60),
              QString("75.0 /usr/bin/spin\n20.0 /opt/other/tool\n5.0 /usr/bin/newcomer\n0.0 /usr/bin/quiet\n"));
    // The call before this one became the new starting point, so unchanged files give shares of
    // zero, which busyApps() drops.
    const QHash<QString, double> busy = BatteryWatch::busyApps(sampler.lines(60));
    EXPECT_TRUE(busy.isEmpty()) << "nothing moved in the next minute";
}

TEST(ProcessSampler, ARestartedPidCountsAsNew) {
    Processes::CpuTimes before{{7, {100, 1, "/usr/bin/a"}}};
    // The start time differs, so pid 7 is now another process and its 30 s count in full: 30 of 60
    // is 50 %. Subtracting the old 100 would give -70 s.
    Processes::CpuTimes after{{7, {30, 2, "/usr/bin/b"}}};
    const auto rows = Processes::busiest(before, after, 60);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].first, 50);
    EXPECT_EQ(rows[0].second, "/usr/bin/b");
}

} // namespace
