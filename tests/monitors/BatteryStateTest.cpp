// The battery model's texts and rules, and the model driven through poll over supply folders.
#include "monitors/Battery.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/system/PowerSupply.h"
#include "settings/SettingsData.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString fixture(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/") + name; }

void copyFixture(const char* name, const QString& to) {
    const QDir from(fixture(name));
    for (const QString& supply : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(from.filePath(supply));
        QDir(to).mkpath(supply);
        for (const QString& file : dir.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dir.filePath(file), to + '/' + supply + '/' + file));
    }
}

// Polls and waits until the poll has answered (the listener is called from the second poll on).
void pollOnce(Battery& b, int& polls) {
    const int before = polls;
    b.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls > before; }, 3000));
}

} // namespace

TEST(BatteryTexts, OneTableOverTheDerivedTexts) {
    registerSettingDefaults();
    // chargeText(percent, charging, minutes to full, draining)
    const std::tuple<int, bool, std::optional<int>, bool, const char*> charge[] = {
        {52, true, 199, false, "3h 19m to 100%"},
        {90, true, 25, false, "25m to 100%"},
        {61, false, 141, false, "2h 21m to 100%"},
        {52, true, std::nullopt, false, "52% · Charging"},
        {52, false, std::nullopt, false, "52% · Not charging"},
        {62, true, 30, true, "62% · Draining"},
        {62, false, std::nullopt, true, "62% · Draining"},
        {100, false, std::nullopt, false, "Fully charged"},
        {100, true, 5, false, "Fully charged"},
        {99, true, 60, false, "1h 0m to 100%"},
        {99, true, 59, false, "59m to 100%"},
    };
    for (const auto& [percent, charging, minutes, draining, text] : charge)
        EXPECT_EQ(Battery::chargeText(percent, charging, minutes, draining), text) << text;

    // statusLine(plugged, draining, percent, detail)
    EXPECT_EQ(Battery::statusLine(true, false, 52, "Charging"), "On power · 52%");
    EXPECT_EQ(Battery::statusLine(true, true, 52, "Draining: the charger can't keep up"), "On power · 52% · draining");
    EXPECT_EQ(Battery::statusLine(false, false, 47, "2 hr 0 min"), "On battery · 47% · 2 hr 0 min left");
    EXPECT_EQ(Battery::statusLine(false, false, 47, "Calculating…"), "On battery · 47% · Calculating… left");

    // "Time to Empty" of -1 or 0 is no estimate.
    EXPECT_EQ(Battery::detail(false, false, false, 50, std::nullopt, std::nullopt), "Calculating…");
}

TEST(BatteryTexts, EstimateToFull) {
    const auto smart = [](QVariant amperage, QVariant remaining, QVariant full) {
        QVariantMap m;
        if (amperage.isValid()) m.insert("Amperage", amperage);
        if (remaining.isValid()) m.insert("RemainingCapacity", remaining);
        if (full.isValid()) m.insert("FullChargeCapacity", full);
        return m;
    };
    const std::pair<QVariantMap, std::optional<int>> cases[] = {
        {smart(725, 2624, 4337), 141},
        {smart(-725, 2624, 4337), std::nullopt},                                  // discharging
        {smart(QVariant::fromValue(quint64(0) - 900), 2624, 4337), std::nullopt}, // -900 written unsigned
        {smart(QVariant::fromValue(quint64(725)), 2624, 4337), 141},              // small unsigned is itself
        {smart(725.0, 2624, 4337), 141},                                          // a real number
        {smart(50, 2624, 4337), std::nullopt},                                    // must be above 50
        {smart(51, 2624, 4337), 2015},
        {smart(725, 4337, 4337), std::nullopt}, // full already
        {smart(725, 4400, 4337), std::nullopt},
        {smart(100000, 4336, 4337), 1}, // tiny results are 1
        {smart(725, QVariant(), 4337), std::nullopt},
        {smart(725, 2624, QVariant()), std::nullopt},
        {smart(QVariant(), 2624, 4337), std::nullopt},
        {smart(QString("725"), 2624, 4337), std::nullopt}, // text is no number
    };
    for (const auto& [map, minutes] : cases) EXPECT_EQ(Battery::estimateToFull(map), minutes) << minutes.value_or(-1);
    // The second names of the two capacities.
    EXPECT_EQ(
        Battery::estimateToFull({{"Amperage", 725}, {"AppleRawCurrentCapacity", 2624}, {"AppleRawMaxCapacity", 4337}}),
        141);
}

TEST(BatteryTexts, DrainWatchWarnsAfter30sThenRests15Minutes) {
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    struct Step {
        bool draining;
        int at;
        bool warns;
    };
    const std::pair<const char*, QList<Step>> runs[] = {
        {"steady",
         {{true, 0, false},
          {true, 29, false},
          {true, 30, true},
          {true, 60, false},
          {true, 929, false},
          {true, 930, true}}},
        // a stop in between starts the 30 s again, and the rest still counts from the last warning
        {"interrupted",
         {{true, 0, false},
          {true, 30, true},
          {false, 40, false},
          {true, 50, false},
          {true, 79, false},
          {true, 80, false},
          {true, 929, false},
          {true, 930, true}}},
        {"restarted late",
         {{true, 0, false},
          {true, 30, true},
          {false, 1000, false},
          {true, 1010, false},
          {true, 1039, false},
          {true, 1040, true}}},
    };
    for (const auto& [name, steps] : runs) {
        DrainWatch watch;
        for (const Step& s : steps)
            EXPECT_EQ(watch.update(s.draining, t0.addSecs(s.at)), s.warns) << name << " " << s.at;
    }
}

TEST(BatteryPoll, FixtureTreesThroughPoll) {
    registerSettingDefaults();
    struct Case {
        const char* folder;
        int percent;
        bool plugged, charging, draining;
        std::optional<int> left, toFull, watts;
        QString status;
        std::optional<int> health, cycles;
        std::optional<double> temperature;
    };
    const Case cases[] = {
        {"discharging", 47, false, false, false, 120, std::nullopt, std::nullopt, "On battery · 47% · 2 hr 0 min left",
         80, 312, std::nullopt},
        // 2 Ah to go at 1.5 A: 80 min; the current is signed by the status, not by the driver
        {"charging-usb-pd", 60, true, true, false, std::nullopt, 80, 65, "On power · 60%", 100, std::nullopt, 31.2},
        {"full", 100, true, false, false, std::nullopt, std::nullopt, std::nullopt, "On power · 100%", std::nullopt,
         std::nullopt, std::nullopt},
        // energies at 12 V: 2250 mAh to go at 1125 mA is two hours; 57 of 60 Wh is 95 %
        {"energy-only", 52, true, true, false, std::nullopt, 120, std::nullopt, "On power · 52%", 95, 87, 29.6},
        // a driver that counts no cycles writes 0
        {"no-cycles", 80, false, false, false, 120, std::nullopt, std::nullopt, "On battery · 80% · 2 hr 0 min left",
         100, std::nullopt, std::nullopt},
        // on the charger and losing 1.2 A
        {"draining-current", 64, true, false, true, 160, std::nullopt, std::nullopt, "On power · 64% · draining", 96,
         std::nullopt, std::nullopt},
        // discharging on the charger with no current known: nothing says how fast, so no warning
        {"draining", 71, true, false, false, std::nullopt, std::nullopt, std::nullopt, "On power · 71%", std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Battery b(fixture(c.folder));
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
        EXPECT_EQ(b.percent(), c.percent);
        EXPECT_EQ(b.plugged(), c.plugged);
        EXPECT_EQ(b.charging(), c.charging);
        EXPECT_EQ(b.draining(), c.draining);
        EXPECT_EQ(b.minutesLeft(), c.left);
        EXPECT_EQ(b.minutesToFull(), c.toFull);
        EXPECT_EQ(b.adapterWatts(), c.watts);
        EXPECT_EQ(b.statusLine(), c.status);
        // Reads answer in order: once a later poll has, the health read has too.
        int polls = 0;
        b.onChange = [&](auto, auto) { ++polls; };
        b.readHealth();
        pollOnce(b, polls);
        if (HasFatalFailure()) return;
        EXPECT_EQ(b.health(), c.health);
        EXPECT_EQ(b.cycles(), c.cycles);
        ASSERT_EQ(b.temperature().has_value(), c.temperature.has_value());
        if (c.temperature) { EXPECT_NEAR(*b.temperature(), *c.temperature, 1e-9); }
    }
}

TEST(BatteryPoll, OnBatteryTheBatteryReportIsNotRead) {
    // A charger that reports 65 W, then unplugged: no wattage and no draining from before.
    QTemporaryDir root;
    copyFixture("charging-usb-pd", root.path());
    Battery b(root.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
    EXPECT_EQ(b.adapterWatts(), 65);
    int polls = 0;
    b.onChange = [&](auto, auto) { ++polls; };
    writeFile(root.filePath("ucsi-source-psy-USBC000:001/online"), "0\n");
    writeFile(root.filePath("BAT1/status"), "Discharging\n");
    pollOnce(b, polls);
    EXPECT_FALSE(b.plugged());
    EXPECT_EQ(b.adapterWatts(), std::nullopt);
    EXPECT_FALSE(b.draining());
    EXPECT_EQ(b.minutesToFull(), std::nullopt);
    EXPECT_EQ(b.minutesLeft(), 120); // 3 Ah at 1.5 A
}

TEST(BatteryPoll, DrainingOnTheChargerWarnsOnceAfter30Seconds) {
    registerSettingDefaults();
    Defaults::shared().set("battery.drainOnCharger", true);
    ScopedManualClock clock;
    NotchModel island;
    QStringList shown;
    QObject::connect(&island, &NotchModel::hudChanged, [&] {
        if (island.hud()) shown << island.hud()->text.value_or(QString());
    });
    Battery b(fixture("draining-current"));
    b.setOutlets({[](const QString&) {}, [](const QColor&) {}, &island});
    int polls = 0;
    b.onChange = [&](auto, auto) { ++polls; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
    EXPECT_TRUE(b.draining());
    const auto at = [&](double seconds) {
        clock.clock.advance(seconds);
        pollOnce(b, polls);
    };
    at(29);
    EXPECT_TRUE(shown.isEmpty());
    at(1);
    ASSERT_EQ(shown, QStringList{"Draining on charger"});
    // The warning's tap shows the battery page.
    ASSERT_TRUE(island.hud());
    EXPECT_EQ(island.hud()->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_EQ(island.hud()->icon, "bolt.trianglebadge.exclamationmark.fill");
    island.hud()->action();
    EXPECT_EQ(island.page(), HeaderPage::Battery);
    at(1);
    at(60);
    EXPECT_EQ(shown.size(), 1);

    // Off, the same stretch says nothing.
    Defaults::shared().set("battery.drainOnCharger", false);
    clock.clock.advance(900);
    pollOnce(b, polls);
    EXPECT_EQ(shown.size(), 1);
}

TEST(BatteryPoll, TheChargingPillFollowsTheCharge) {
    registerSettingDefaults();
    Defaults::shared().set("sound.pluggedIn", "Pop");
    Defaults::shared().set("battery.islands", true);
    ScopedManualClock clock;
    NotchModel island;
    QStringList played;
    QTemporaryDir root;
    copyFixture("no-cycles", root.path());
    Battery b(root.path());
    b.setOutlets({[&](const QString& s) { played << s; }, [](const QColor&) {}, &island});
    int polls = 0;
    b.onChange = [&](Battery::Reading previous, Battery::Reading current) {
        ++polls;
        b.announce(previous, current);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));

    // Plugged in at 52 %: no estimate yet, then 2.1 Ah to go at 0.9 A.
    writeFile(root.filePath("AC/online"), "1\n");
    writeFile(root.filePath("BAT0/status"), "Charging\n");
    writeFile(root.filePath("BAT0/capacity"), "52\n");
    writeFile(root.filePath("BAT0/current_now"), "0\n");
    pollOnce(b, polls);
    EXPECT_EQ(played, QStringList{"Pop"});
    ASSERT_TRUE(island.hud());
    const QUuid pill = island.hud()->id;
    EXPECT_EQ(b.chargePill(), pill);
    EXPECT_EQ(island.hud()->text, "52% · Charging");
    EXPECT_EQ(island.hud()->tint, NamedColors::color(NamedColor::Green));

    writeFile(root.filePath("BAT0/current_now"), "900000\n");
    writeFile(root.filePath("BAT0/charge_now"), "2900000\n");
    // The first of the four extra polls a second later.
    clock.clock.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls >= 2; }, 3000));
    ASSERT_TRUE(island.hud());
    EXPECT_EQ(island.hud()->id, pill);
    EXPECT_EQ(island.hud()->text, "2h 20m to 100%");

    // The charge rises; the pill keeps its place and its time.
    writeFile(root.filePath("BAT0/charge_now"), "3800000\n");
    writeFile(root.filePath("BAT0/capacity"), "76\n");
    clock.clock.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls >= 3; }, 3000));
    ASSERT_TRUE(island.hud());
    EXPECT_EQ(island.hud()->id, pill);
    EXPECT_EQ(island.hud()->text, "1h 20m to 100%");
    clock.clock.advance(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls >= 5; }, 3000));
    // Five seconds after it came, the pill goes; later polls leave the island alone.
    clock.clock.advance(1.1);
    EXPECT_FALSE(island.hud());
    pollOnce(b, polls);
    EXPECT_FALSE(island.hud());
    EXPECT_EQ(played, QStringList{"Pop"});
}
