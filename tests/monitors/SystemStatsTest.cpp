// The statistics model: a real sample, process ranking and texts.
#include "monitors/SystemStats.h"

#include "platform/files/Defaults.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

// Two real samples of this machine.
TEST(SystemStats, PollPublishesARealSample) {
    SystemStats s;
    QSignalSpy changed(&s, &SystemStats::changed);
    s.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, 5000));
    EXPECT_GT(s.memory(), 0);
    EXPECT_LE(s.memory(), 1);
    EXPECT_GT(s.memoryUsed(), 0);
    EXPECT_GT(s.disk(), 0);
    EXPECT_LT(s.disk(), 1);
    ASSERT_FALSE(s.volumes().isEmpty());
    EXPECT_EQ(s.volumes().first().path, "/");
    EXPECT_TRUE(s.volumes().first().isInternal);
    EXPECT_GT(s.volumes().first().total, 0);
    EXPECT_EQ(s.cpu(), 0) << "the first sample only fills the previous counters";

    // Processor use needs the counters to move between two samples; sample until they have.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (s.cpu() > 0) return true;
            s.poll();
            return false;
        },
        5000));
    EXPECT_LE(s.cpu(), 1);
}

// A sample for the gauges alone moves them and keeps the drives as the last full one read them.
TEST(SystemStats, AGaugeSampleKeepsTheDrives) {
    SystemStats s;
    QSignalSpy sampled(&s, &SystemStats::sampled);
    s.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampled.count() == 1; }, 5000));
    const auto drives = s.volumes();
    ASSERT_FALSE(drives.isEmpty());
    s.poll(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampled.count() == 2; }, 5000));
    EXPECT_EQ(s.volumes(), drives);
    EXPECT_GT(s.memory(), 0);
}

TEST(SystemStats, RankingKeepsTheEightBusiestInListingOrderOnTies) {
    QList<SystemStats::Proc> all;
    for (int i = 1; i <= 10; ++i) all << SystemStats::Proc{i, QString::number(i), double(i % 4), 1, 0};
    const auto top = SystemStats::ranked(all);
    QList<qint32> ids;
    for (const auto& p : top) ids << p.id;
    EXPECT_EQ(ids, (QList<qint32>{3, 7, 2, 6, 10, 1, 5, 9}));
}

TEST(SystemStats, ValueAndTemperatureTexts) {
    Defaults& d = Defaults::shared();
    const SystemStats::Proc p{1, "x", 12.5, 1, 0};
    EXPECT_EQ(SystemStats::valueText(p), "13%");
    EXPECT_EQ(SystemStats::valueText({1, "x", 0.49, 1, 0}), "0%");
    d.set("stats.rankBy", "Energy");
    EXPECT_TRUE(SystemStats::byEnergy());
    EXPECT_EQ(SystemStats::valueText(p), "12.5");
    d.set("stats.rankBy", "Memory");
    EXPECT_FALSE(SystemStats::byEnergy()) << "anything else ranks by processor use";

    EXPECT_EQ(SystemStats::temp(68.6), "69°C");
    EXPECT_EQ(SystemStats::temp(68.5), "69°C");
    EXPECT_EQ(SystemStats::temp(std::nullopt), "—");
    EXPECT_EQ(SystemStats::temp(std::numeric_limits<double>::quiet_NaN()), "—");
    d.set("stats.fahrenheit", true);
    EXPECT_EQ(SystemStats::temp(100), "212°F");
    EXPECT_EQ(SystemStats::temp(-40), "-40°F");
}

// Linux keeps no energy figure per process: the ranking estimates one from processor time and
// wake-ups. A wake-up-heavy sleeper then outranks a steadily working process that CPU time alone
// ranks above it; a busy one stays first and a quiet one last.
TEST(SystemStats, EnergyRanksByProcessorTimeAndWakeups) {
    using Processes::Process;
    const QList<Process> listing = {
        {10, "quiet", 0.0, 1, 0, 2.0},   {11, "busy", 50.0, 1, 0, 30.0},          {12, "chatty", 1.0, 1, 0, 400},
        {13, "steady", 5.0, 1, 0, 10.0}, {14, "unread", 3.0, 1, 0, std::nullopt},
    };
    const auto names = [](const QList<SystemStats::Proc>& procs) {
        QStringList out;
        for (const auto& p : procs) out << p.name;
        return out;
    };
    EXPECT_EQ(names(SystemStats::ranked(listing, false)), (QStringList{"busy", "steady", "unread", "chatty", "quiet"}));
    const auto energy = SystemStats::ranked(listing, true);
    EXPECT_EQ(names(energy), (QStringList{"busy", "chatty", "steady", "unread", "quiet"}));
    // 20 wake-ups a second weigh as one percent of a core.
    EXPECT_DOUBLE_EQ(energy[1].cpu, 21.0);
    EXPECT_DOUBLE_EQ(energy[3].cpu, 3.0) << "no count read: processor time alone";
    EXPECT_DOUBLE_EQ(SystemStats::energyImpact(-1, -5), 0) << "counters that went back weigh nothing";

    // The real listing in that mode shows the estimate, and the views say it is one.
    SystemStats::setProcessIntervalMs(20);
    Defaults::shared().set("stats.rankBy", "Energy");
    SystemStats s;
    s.loadProcesses();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.processes().isEmpty(); }, 5000));
    EXPECT_LE(s.processes().size(), 8);
    EXPECT_EQ(SystemStats::energyNote(), "Estimated from CPU time and wake-ups");
}

// The energy listing: two samples one second apart, of which only the second means anything.
TEST(SystemStats, EnergyFiguresComeFromTheLastSampleOfTheListing) {
    using Map = QMap<qint32, double>;
    struct Case {
        const char* what;
        QString text;
        Map figures;
    };
    const QString twoSamples = "Processes: 500 total\nPID    POWER\n1      0.0\n812    99.0\n\n"
                               "Processes: 500 total\nPID    POWER\n812    12.5\n77     3.1\n";
    const Case cases[] = {
        {"two samples", twoSamples, {{812, 12.5}, {77, 3.1}}},
        {"one sample", "Processes: 3 total\nPID    POWER\n5      1.5\n", {{5, 1.5}}},
        {"a header at the very start", "PID POWER\n5 1.5\n", {{5, 1.5}}},
        {"a later row wins", "x\nPID POWER\n5 1.5\n5 2.5\n", {{5, 2.5}}},
        {"garbled rows",
         "x\nPID POWER\n12\nabc 1.0\n13 x\n99999999999 1.0\n-4 2.0\n14 nan\n15 inf\n16   7   extra\n\n",
         {{-4, 2.0}, {16, 7.0}}},
        {"only a header", "Processes: 0 total\nPID POWER\n", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemStats::parseTop(c.text), c.figures) << c.what;
}
