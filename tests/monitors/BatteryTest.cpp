// The battery model read from fixture copies of /sys/class/power_supply.
#include "monitors/Battery.h"
#include "monitors/PowerSupply.h"

#include "ui/Look.h"
#include "platform/Defaults.h"
#include "settings/SettingsData.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString fixture(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/") + name; }


} // namespace

TEST(PowerSupply, ReadsEachKindOfSupplyFolder) {
    using R = PowerSupply::Reading;
    struct Case {
        const char* folder;
        std::optional<R> expected;
    };
    const Case cases[] = {
        // energy units: 20 Wh at 10 W is two hours; 40 of 50 Wh design is 80 % health
        {"discharging", R{47, false, false, false, 120, std::nullopt, std::nullopt, 312, 80, std::nullopt}},
        // charge units with a negative current: 2 Ah to go at 1.5 A is 80 min; over-design capacity caps at 100;
        // a 20 V, 3.25 A Power Delivery charger is 65 W
        {"charging-usb-pd", R{60, true, true, false, std::nullopt, 80, 65, std::nullopt, 100, 31.2}},
        {"draining", R{71, false, true, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt}},
        {"full", R{100, false, true, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt}},
        // a mouse's battery is not the computer's
        {"desktop", std::nullopt},
        {"no-such-folder", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto r = PowerSupply::read(fixture(c.folder));
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (!r) continue;
        EXPECT_EQ(r->percent, c.expected->percent);
        EXPECT_EQ(r->charging, c.expected->charging);
        EXPECT_EQ(r->plugged, c.expected->plugged);
        EXPECT_EQ(r->draining, c.expected->draining);
        EXPECT_EQ(r->minutesLeft, c.expected->minutesLeft);
        EXPECT_EQ(r->minutesToFull, c.expected->minutesToFull);
        EXPECT_EQ(r->adapterWatts, c.expected->adapterWatts);
        EXPECT_EQ(r->cycles, c.expected->cycles);
        EXPECT_EQ(r->health, c.expected->health);
        ASSERT_EQ(r->temperature.has_value(), c.expected->temperature.has_value());
        if (r->temperature) {
            EXPECT_DOUBLE_EQ(*r->temperature, *c.expected->temperature);
        }
    }
}

TEST(Battery, SymbolBucketsAndTint) {
    const std::tuple<int, bool, bool, const char*> symbols[] = {
        {87, false, false, "battery.75percent"}, {88, false, false, "battery.100percent"},
        {13, false, false, "battery.25percent"}, {12, false, false, "battery.0percent"},
        {62, false, false, "battery.50percent"}, {63, false, false, "battery.75percent"},
        {5, true, false, "battery.100percent.bolt"}, {40, false, true, "battery.100percent.bolt"},
    };
    for (const auto& [percent, charging, plugged, symbol] : symbols)
        EXPECT_EQ(Battery::symbol(percent, charging, plugged), symbol) << percent;

    registerSettingDefaults();
    const QColor red = Look::named(NamedColor::Red), orange = Look::named(NamedColor::Orange),
                 green = Look::named(NamedColor::Green);
    Defaults::shared().set("ui.colorCodedLevels", true);
    for (const auto& [percent, colour] : {std::pair{20, red}, {21, orange}, {40, orange}, {41, green}, {0, red}})
        EXPECT_EQ(Battery::tint(percent), colour) << percent;
    Defaults::shared().set("ui.colorCodedLevels", false);
    EXPECT_EQ(Battery::tint(5), green);
}

TEST(Battery, DetailLines) {
    struct Case {
        bool plugged, draining, charging;
        int percent;
        std::optional<int> watts, minutes;
        const char* text;
    };
    const Case cases[] = {
        {true, true, false, 60, std::nullopt, std::nullopt, "Draining: the charger can't keep up"},
        {true, true, true, 60, 96, std::nullopt, "Draining: the 96 W charger can't keep up"},
        {true, false, true, 60, std::nullopt, std::nullopt, "Charging"},
        {true, false, false, 99, std::nullopt, std::nullopt, "On power adapter"},
        {true, false, false, 100, std::nullopt, std::nullopt, "Fully charged"},
        {false, false, false, 50, std::nullopt, std::nullopt, "Calculating…"},
        {false, false, false, 50, std::nullopt, 59, "59 min"},
        {false, false, false, 50, std::nullopt, 60, "1 hr 0 min"},
        {false, false, false, 50, std::nullopt, 135, "2 hr 15 min"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Battery::detail(c.plugged, c.draining, c.charging, c.percent, c.watts, c.minutes), c.text);
}

TEST(Battery, PollPublishesAndTellsTheListenerFromTheSecondPollOn) {
    Battery b(fixture("discharging"));
    EXPECT_FALSE(b.available());
    EXPECT_EQ(b.percent(), 100);
    QList<std::pair<Battery::Reading, Battery::Reading>> calls;
    b.onChange = [&](Battery::Reading previous, Battery::Reading current) { calls << std::pair{previous, current}; };

    b.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
    EXPECT_EQ(b.percent(), 47);
    EXPECT_FALSE(b.plugged());
    EXPECT_EQ(b.minutesLeft(), 120);
    EXPECT_EQ(b.detail(), "2 hr 0 min");
    EXPECT_EQ(b.symbol(), "battery.50percent");
    // The page reads health on its own.
    EXPECT_EQ(b.cycles(), std::nullopt);
    EXPECT_TRUE(calls.isEmpty());

    QSignalSpy changed(&b, &Battery::changed);
    b.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.isEmpty(); }, 3000));
    EXPECT_EQ(changed.count(), 0) << "an unchanged poll publishes nothing";
    EXPECT_EQ(calls.first().first, (Battery::Reading{47, false}));
    EXPECT_EQ(calls.first().second, (Battery::Reading{47, false}));

    b.readHealth();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.health().has_value(); }, 3000));
    EXPECT_EQ(b.health(), 80);
    EXPECT_EQ(b.cycles(), 312);
    EXPECT_EQ(b.temperature(), std::nullopt);
}

TEST(Battery, WithoutABatteryNothingIsPublished) {
    Battery b(fixture("desktop"));
    bool called = false;
    b.onChange = [&](auto, auto) { called = true; };
    QSignalSpy changed(&b, &Battery::changed);
    b.poll();
    b.poll();
    b.readHealth();
    QTest::qWait(300);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(b.available());
    EXPECT_EQ(b.health(), std::nullopt);
}

TEST(LoadGeneration, AnOlderRunNeverPublishesOverANewerOne) {
    LoadGeneration g;
    const quint64 first = g.begin(), second = g.begin(), third = g.begin();
    EXPECT_TRUE(g.publish(second));
    EXPECT_FALSE(g.publish(first)) << "finished after a newer run";
    EXPECT_FALSE(g.publish(second)) << "published once";
    EXPECT_TRUE(g.publish(third));
}
