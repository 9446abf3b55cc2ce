// The battery model read from fixture copies of /sys/class/power_supply.
#include "monitors/Battery.h"
#include "platform/system/PowerSupply.h"

#include "support/TestFiles.h"

#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "ui/Look.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace PowerSupply {
// Readable failures.
void PrintTo(const Reading& r, std::ostream* os) {
    // The lambda is generic because the optional fields include both whole numbers and the
    // fractional temperature. GoogleTest finds PrintTo by argument-dependent lookup, so it has to
    // stay in the namespace of Reading.
    const auto opt = [](const auto& v) { return v ? std::to_string(*v) : std::string("none"); };
    *os << r.percent << "% charging " << r.charging << " plugged " << r.plugged << " draining " << r.draining
        << " left " << opt(r.minutesLeft) << " to full " << opt(r.minutesToFull) << " watts " << opt(r.adapterWatts)
        << " cycles " << opt(r.cycles) << " health " << opt(r.health) << " temp " << opt(r.temperature);
}
} // namespace PowerSupply

namespace {

QString fixture(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/") + name; }

// A copy of a fixture's supplies in `to`.
void copyFixture(const char* name, const QString& to) {
    const QDir from(fixture(name));
    // Copies one level of supply folders with the plain files directly inside them. QFile::copy
    // creates no folders, so mkpath comes first; it also refuses to overwrite, so `to` must not
    // hold these files yet.
    for (const QString& supply : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(from.filePath(supply));
        QDir(to).mkpath(supply);
        for (const QString& file : dir.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dir.filePath(file), to + '/' + supply + '/' + file));
    }
}

} // namespace

TEST(PowerSupply, ReadsEachKindOfSupplyFolder) {
    using R = PowerSupply::Reading;
    struct Case {
        const char* folder;
        std::optional<R> expected;
    };
    // The readings are positional: percent, charging, plugged, draining, minutes left, minutes to
    // full, adapter watts, cycles, health, temperature. A change to the field order of Reading has
    // to be made in these rows too.
    const Case cases[] = {
        // energy units: 20 Wh at 10 W is two hours; 40 of 50 Wh design is 80 % health
        {"discharging", R{47, false, false, false, 120, std::nullopt, std::nullopt, 312, 80, std::nullopt}},
        // charge units with a negative current: 2 Ah to go at 1.5 A is 80 min; over-design capacity caps at 100;
        // a 20 V, 3.25 A Power Delivery charger is 65 W
        {"charging-usb-pd", R{60, true, true, false, std::nullopt, 80, 65, std::nullopt, 100, 31.2}},
        {"draining",
         R{71, false, true, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"full", R{100, false, true, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt}},
        // a mouse's battery is not the computer's
        {"desktop", std::nullopt},
        {"no-such-folder", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto r = PowerSupply::read(fixture(c.folder));
        // Fatal, because the lines below dereference both optionals and reading an empty one is
        // undefined.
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
        // Fatal for the same reason. The values are then compared with a small tolerance, since
        // tenths of a degree have no exact binary form.
        ASSERT_EQ(r->temperature.has_value(), c.expected->temperature.has_value());
        if (r->temperature) { EXPECT_DOUBLE_EQ(*r->temperature, *c.expected->temperature); }
    }
}

TEST(PowerSupply, RefusesValuesTheKernelNeverWrites) {
    // Each case changes attributes of the discharging battery (nullptr removes one) and says how
    // its reading differs: 47 %, 120 min left, 312 cycles, 80 % health.
    using R = PowerSupply::Reading;
    // Must stay equal to the first row of the table above, as both describe the same fixture.
    const R discharging{47, false, false, false, 120, std::nullopt, std::nullopt, 312, 80, std::nullopt};
    struct Case {
        QList<std::pair<const char*, const char*>> attributes;
        // Edits a copy of the unmodified reading, so a case names just the fields that move and
        // the comparison still covers the ones that must not.
        std::function<void(R&)> differs;
    };
    const auto none = [](R&) {};
    const auto noMinutes = [](R& r) { r.minutesLeft.reset(); };
    // Power and energy are in millionths of a watt and watt-hour: 20 Wh at 10000000 is 2 h, or 120
    // min. A refused rate takes away the minutes alone, because the percentage comes from capacity
    // and the health from the two full amounts. A time the battery reports is in seconds and is
    // capped: 2147483647 s would be 35791394 min and becomes 100000. A negative one leaves no
    // minutes, while one out of int falls back to energy.
    const Case cases[] = {
        // rates: out of int, signed, not a number
        {{{"power_now", "-9223372036854775808"}}, noMinutes},
        {{{"power_now", "9223372036854775807"}}, noMinutes},
        {{{"power_now", "-2147483648"}}, noMinutes}, // in range: 2147 W empties it within a minute
        {{{"power_now", "-10000000"}}, none},        // some drivers sign it
        {{{"power_now", "0"}}, noMinutes},
        {{{"power_now", "nan"}}, noMinutes},
        {{{"power_now", "1e7"}}, noMinutes},
        {{{"power_now", "+10000000"}}, noMinutes},
        {{{"power_now", "0x989680"}}, noMinutes},
        {{{"power_now", " 10000000 x"}}, noMinutes},
        {{{"power_now", ""}}, noMinutes},
        // amounts: out of int, negative, above full
        {{{"energy_now", "9223372036854775807"}}, noMinutes},
        {{{"energy_now", "9223372036854775807"}, {"capacity", nullptr}},
         [](R& r) {
             // With capacity gone and the amount refused, nothing is left to work the percentage
             // out from, so it is 0.
             r.percent = 0;
             r.minutesLeft.reset();
         }},
        {{{"energy_now", "2147483647"}, {"capacity", nullptr}},
         [](R& r) {
             // 2147 Wh of a full 40 Wh would be over 5000 %, so the result is held at 100.
             r.percent = 100;
             // 214.748 h is 12884.9 min; the fraction is dropped, not rounded.
             r.minutesLeft = 12884; // 2147 Wh at 10 W
         }},
        {{{"energy_now", "-20000000"}}, noMinutes},
        {{{"energy_full", "-40000000"}}, [](R& r) { r.health.reset(); }},
        {{{"energy_full", "-40000000"}, {"capacity", nullptr}},
         [](R& r) {
             // The minutes stay at 120, since 20 Wh at 10 W needs no full amount; percentage and
             // health both do.
             r.percent = 0;
             r.health.reset();
         }},
        {{{"energy_full", "2147483647"}}, [](R& r) { r.health = 100; }},
        {{{"energy_full", "9223372036854775807"}}, [](R& r) { r.health.reset(); }},
        {{{"energy_full_design", "-50000000"}}, [](R& r) { r.health.reset(); }},
        {{{"energy_full_design", "0"}}, [](R& r) { r.health.reset(); }},
        {{{"energy_full_design", "1"}}, [](R& r) { r.health = 100; }},
        // percent: refused, then worked out from energy (20 of 40 Wh); clamped when in range
        {{{"capacity", "4294967295"}}, [](R& r) { r.percent = 50; }},
        {{{"capacity", "-1"}}, [](R& r) { r.percent = 50; }},
        {{{"capacity", "150"}}, [](R& r) { r.percent = 100; }},
        // counts
        {{{"cycle_count", "4294967295"}}, [](R& r) { r.cycles.reset(); }},
        {{{"cycle_count", "-1"}}, [](R& r) { r.cycles.reset(); }},
        {{{"cycle_count", "2147483647"}}, [](R& r) { r.cycles = 2147483647; }},
        // times the battery reports itself
        {{{"time_to_empty_now", "9223372036854775807"}}, none}, // refused: worked out from energy
        {{{"time_to_empty_now", "2147483647"}}, [](R& r) { r.minutesLeft = 100000; }},
        {{{"time_to_empty_now", "-600"}}, noMinutes},
        // temperatures
        {{{"temp", "-2147483648"}}, none},
        {{{"temp", "-2732"}}, none}, // below absolute zero
        {{{"temp", "-2731"}}, [](R& r) { r.temperature = -273.1; }},
        {{{"temp", "2147483647"}}, [](R& r) { r.temperature = 214748364.7; }},
        {{{"temp", "99999999999"}}, none},
    };
    for (const Case& c : cases) {
        std::string where;
        // A null value marks a removed attribute and needs its own text, as appending a null
        // pointer to a std::string is undefined.
        for (const auto& [name, value] : c.attributes)
            where += std::string(name) + "=" + (value ? value : "(none)") + " ";
        SCOPED_TRACE(where);
        // A new folder per case keeps one case's edits out of the next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        copyFixture("discharging", root.path());
        for (const auto& [name, value] : c.attributes) {
            const QString path = root.filePath(QStringLiteral("BAT0/") + name);
            if (value)
                writeFile(path, QByteArray(value) + '\n');
            else
                ASSERT_TRUE(QFile::remove(path));
        }
        R expected = discharging;
        c.differs(expected);
        const auto r = PowerSupply::read(root.path());
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, expected);
        // These bounds hold whatever the table says, so a wrong expectation can't hide a
        // percentage out of range.
        EXPECT_GE(r->percent, 0);
        EXPECT_LE(r->percent, 100);
        if (r->health) { EXPECT_GE(*r->health, 0); }
    }

    // A charger reporting the largest limits it can write does not overflow the watts.
    QTemporaryDir root;
    copyFixture("charging-usb-pd", root.path());
    const QString charger = root.filePath(QStringLiteral("ucsi-source-psy-USBC000:001/"));
    writeFile(charger + "voltage_max", "2147483647\n");
    writeFile(charger + "current_max", "2147483647\n");
    // 2147.483647 V times 2147.483647 A is 4611686.01 W. The raw product is about 4.6e18, which
    // fits a signed 64-bit integer but not a 32-bit one.
    EXPECT_EQ(PowerSupply::read(root.path())->adapterWatts, 4611686);
    // The current keeps its large value, so the voltage, now out of int, is what removes the
    // watts; the reading itself remains.
    writeFile(charger + "voltage_max", "9223372036854775807\n");
    EXPECT_EQ(PowerSupply::read(root.path())->adapterWatts, std::nullopt);
}

TEST(Battery, SymbolBucketsAndTint) {
    // The level goes to the nearest quarter, so the pairs straddle the midpoints: 12 falls to 0
    // and 13 rises to 25. Charging or being plugged in is enough by itself for the full bolt
    // symbol, whatever the level, as 5 and 40 show.
    const std::tuple<int, bool, bool, const char*> symbols[] = {
        {87, false, false, "battery.75percent"},     {88, false, false, "battery.100percent"},
        {13, false, false, "battery.25percent"},     {12, false, false, "battery.0percent"},
        {62, false, false, "battery.50percent"},     {63, false, false, "battery.75percent"},
        {5, true, false, "battery.100percent.bolt"}, {40, false, true, "battery.100percent.bolt"},
    };
    for (const auto& [percent, charging, plugged, symbol] : symbols)
        EXPECT_EQ(Battery::symbol(percent, charging, plugged), symbol) << percent;

    registerSettingDefaults();
    const QColor red = Look::named(NamedColor::Red), orange = Look::named(NamedColor::Orange),
                 green = Look::named(NamedColor::Green);
    Defaults::shared().set("ui.colorCodedLevels", true);
    // The bands include their upper ends: red up to 20, orange from 21 to 40, green from 41.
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
    // The rows fix the precedence. Draining wins over charging, as the second row sets both.
    // Plugged in and neither draining nor charging, 100 reads as full and 99 does not. On battery,
    // hours appear from 60 min: 135 is 2 times 60 plus 15.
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
    // The model polls once as it is made; that poll calls no listener.
    Battery b(fixture("discharging"));
    // The constructor's read answers through the event loop, which has not run yet, so the model
    // still shows its starting values.
    EXPECT_FALSE(b.available());
    EXPECT_EQ(b.percent(), 100);
    QList<std::pair<Battery::Reading, Battery::Reading>> calls;
    // Set before the event loop runs, so the listener is in place when the first answer arrives
    // and the empty list below proves it was skipped.
    b.onChange = [&](Battery::Reading previous, Battery::Reading current) { calls << std::pair{previous, current}; };

    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
    EXPECT_EQ(b.percent(), 47);
    EXPECT_FALSE(b.plugged());
    EXPECT_EQ(b.minutesLeft(), 120);
    EXPECT_EQ(b.detail(), "2 hr 0 min");
    EXPECT_EQ(b.symbol(), "battery.50percent");
    // The page reads health on its own.
    EXPECT_EQ(b.cycles(), std::nullopt);
    EXPECT_TRUE(calls.isEmpty());

    // Created after the first answer was published, so it counts signals from the second poll on.
    QSignalSpy changed(&b, &Battery::changed);
    b.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.isEmpty(); }, 3000));
    EXPECT_EQ(changed.count(), 0) << "an unchanged poll publishes nothing";
    // The listener is told even though nothing moved, with equal previous and current readings.
    EXPECT_EQ(calls.first().first, (Battery::Reading{47, false}));
    EXPECT_EQ(calls.first().second, (Battery::Reading{47, false}));

    // readHealth() fills health and cycles together, so waiting for one is enough to check the
    // other. The fixture has no temperature, which stays empty.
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
    // The constructor's poll calls no listener even with a battery, so further polls are needed to
    // show that a missing battery keeps it silent.
    b.poll();
    b.poll();
    b.readHealth();
    // Reads run one after another on one queue and answer in that order, so once a later read
    // has answered, those three have too.
    Battery after(fixture("discharging"));
    after.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after.available(); }, 3000));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(b.available());
    EXPECT_EQ(b.health(), std::nullopt);
}

TEST(LoadGeneration, AnOlderRunNeverPublishesOverANewerOne) {
    LoadGeneration g;
    // Declarators in one declaration are evaluated left to right, so the runs begin in the order
    // of their names.
    const quint64 first = g.begin(), second = g.begin(), third = g.begin();
    // The third run has already begun, yet the second may still publish: an older run is shut out
    // by a newer one publishing, not by it starting.
    EXPECT_TRUE(g.publish(second));
    EXPECT_FALSE(g.publish(first)) << "finished after a newer run";
    EXPECT_FALSE(g.publish(second)) << "published once";
    EXPECT_TRUE(g.publish(third));
}
