// What plugging, unplugging, a low and a full charge sound and show, with stand-ins for the
// sounds, the island and the screen glow.
#include "monitors/Battery.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Heard {
    QStringList events; // in order: "sound Pop", "pill <text>", "glow red"
};

// Turns a tint back into a word so the expected lists stay readable. A colour outside the four
// known ones comes out as its hex name, which then shows up in the failure message.
QString colourName(const QColor& c) {
    if (c == NamedColors::color(NamedColor::Red)) return "red";
    if (c == NamedColors::color(NamedColor::Green)) return "green";
    if (c == NamedColors::color(NamedColor::Orange)) return "orange";
    if (c == QColor(Qt::white)) return "white";
    return c.name();
}

} // namespace

// Each row passes two successive readings straight to announce and compares everything that was
// played and shown, in order. No polling takes part.
TEST(BatteryAnnounce, TheCrossingsTable) {
    registerSettingDefaults();
    // Every case starts from the defaults.
    Defaults::shared().clearAllBut({});
    using R = Battery::Reading;
    // A reading is the percentage and whether power is connected. The settings are laid over the
    // defaults for that row only, and an empty heard list means complete silence.
    struct Case {
        const char* what;
        R previous, current;
        QVariantMap settings;
        QStringList heard;
    };
    // The low warning belongs to the crossing, not to the level: with a threshold of 20, 21 to 20
    // and 25 to 19 warn, while 20 to 20 and 20 to 19 do not. Full works the same way upwards, and
    // only on power. "sound None" is still an event, because the outlet is called even when no
    // sound is chosen.
    const Case cases[] = {
        {"falls to the threshold",
         {21, false},
         {20, false},
         {},
         {"sound Sosumi", "pill battery.25percent Low Battery · 20% red", "glow red"}},
        {"stays at it", {20, false}, {20, false}, {}, {}},
        {"falls further", {20, false}, {19, false}, {}, {}},
        {"skips the threshold",
         {25, false},
         {19, false},
         {},
         {"sound Sosumi", "pill battery.25percent Low Battery · 19% red", "glow red"}},
        {"low warning off", {21, false}, {20, false}, {{"battery.warnLow", false}}, {}},
        {"another threshold",
         {31, false},
         {30, false},
         {{"battery.lowThreshold", 30}},
         {"sound Sosumi", "pill battery.25percent Low Battery · 30% red", "glow red"}},
        {"a threshold with a fraction is cut",
         {31, false},
         {30, false},
         {{"battery.lowThreshold", 30.9}},
         {"sound Sosumi", "pill battery.25percent Low Battery · 30% red", "glow red"}},
        {"low sound chosen",
         {21, false},
         {20, false},
         {{"sound.lowBattery", "Glass"}},
         {"sound Glass", "pill battery.25percent Low Battery · 20% red", "glow red"}},
        {"falls on power", {21, true}, {20, true}, {}, {}},
        {"reaches full", {99, true}, {100, true}, {}, {"sound Pop", "glow green"}},
        {"reaches full with its pill",
         {99, true},
         {100, true},
         {{"battery.fullIsland", true}},
         {"sound Pop", "pill battery.100percent.bolt Charged · unplug green", "glow green"}},
        {"full level 80", {79, true}, {80, true}, {{"battery.fullLevel", 80}}, {"sound Pop", "glow green"}},
        {"past full level 80", {80, true}, {81, true}, {{"battery.fullLevel", 80}}, {}},
        {"reaches full on battery", {99, false}, {100, false}, {}, {}},
        {"unplugged, defaults", {60, true}, {60, false}, {}, {"sound None"}},
        {"unplugged with its pill and sound",
         {60, true},
         {60, false},
         {{"battery.unplugIsland", true}, {"sound.unplugged", "Funk"}},
         {"sound Funk", "pill powerplug 60% · Calculating… white"}},
        {"unplugged and low in one poll",
         {21, true},
         {20, false},
         {{"sound.unplugged", "Funk"}},
         {"sound Funk", "sound Sosumi", "pill battery.25percent Low Battery · 20% red", "glow red"}},
        {"plugged in",
         {40, false},
         {40, true},
         {{"sound.pluggedIn", "Pop"}},
         {"sound Pop", "pill battery.100percent.bolt 40% · Not charging green"}},
        {"plugged in without the pill", {40, false}, {40, true}, {{"battery.islands", false}}, {"sound None"}},
        {"plugged in and full at once",
         {99, false},
         {100, true},
         {},
         {"sound None", "pill battery.100percent.bolt Fully charged green", "sound Pop", "glow green"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row has its own hand-driven clock, so no pill runs out and no follow-up poll comes
        // due in the middle of a row.
        ScopedManualClock clock;
        // Taken before the row's settings are written and put back at its end, so an override
        // cannot leak into the next row.
        const QVariantMap stored = Defaults::shared().snapshot();
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it) Defaults::shared().set(it.key(), it.value());
        NotchModel island;
        // The path does not exist, so the battery of the machine running the test cannot add a
        // reading.
        Battery b(QStringLiteral("/nonexistent"));
        // The model's own level is the new one, as after the poll that calls announce.
        PowerSupply::Sources s;
        s.description = {{"Current Capacity", c.current.percent},
                         {"Power Source State", c.current.plugged ? "AC Power" : "Battery Power"}};
        // Applied before the outlets are connected, so whatever this step might announce is not
        // recorded. Texts such as "60% · Calculating…" need the model to hold a level already.
        b.applySources(s);
        QStringList heard;
        b.setOutlets({[&](const QString& sound) { heard << "sound " + sound; },
                      [&](const QColor& colour) { heard << "glow " + colourName(colour); }, &island});
        // The signal can also fire when a pill goes away; there is no hud then, and nothing is
        // recorded.
        QObject::connect(&island, &NotchModel::hudChanged, [&] {
            if (island.hud())
                heard << QStringLiteral("pill %1 %2 %3")
                             .arg(island.hud()->icon, island.hud()->text.value_or(""), colourName(island.hud()->tint));
        });
        b.announce(c.previous, c.current);
        EXPECT_EQ(heard, c.heard);
        Defaults::shared().restore(stored);
    }
}

// The standard time is set to 8 s so that it cannot be mistaken for the low pill's own 5 s.
TEST(BatteryAnnounce, TheLowPillStaysFiveSecondsTheUnplugPillTheStandardTime) {
    registerSettingDefaults();
    Defaults::shared().set("notificationDuration", 8);
    Defaults::shared().set("battery.unplugIsland", true);
    Defaults::shared().set("battery.warnLow", true);
    ScopedManualClock clock;
    NotchModel island;
    Battery b(QStringLiteral("/nonexistent"));
    b.setOutlets({[](const QString&) {}, [](const QColor&) {}, &island});
    b.announce({21, false}, {20, false});
    // The two steps bracket the end of the pill: it is still there at 4.9 s and gone at 5.1 s.
    clock.clock.advance(4.9);
    EXPECT_TRUE(island.hud());
    clock.clock.advance(0.2);
    EXPECT_FALSE(island.hud());
    // The low pill has run out by now, so the pill seen from here on belongs to the unplugging. It
    // lasts past 7.9 s and is gone at 8.1 s.
    b.announce({60, true}, {60, false});
    clock.clock.advance(7.9);
    EXPECT_TRUE(island.hud());
    clock.clock.advance(0.2);
    EXPECT_FALSE(island.hud());
}

TEST(BatteryAnnounce, PluggingInPollsFourTimesMore) {
    registerSettingDefaults();
    Defaults::shared().set("battery.islands", true);
    ScopedManualClock clock;
    NotchModel island;
    Battery b(QStringLiteral("/nonexistent"));
    b.setOutlets({[](const QString&) {}, [](const QColor&) {}, &island});
    // Only the difference is compared, so timers the model may already have do not matter.
    const int before = clock.clock.pending();
    b.announce({40, false}, {40, true});
    // Four polls and the pill's end.
    EXPECT_EQ(clock.clock.pending(), before + 5);
    // With the pill switched off, plugging in adds no polls either. The clock has not moved, so
    // the five timers from before are still in the count taken next.
    Defaults::shared().set("battery.islands", false);
    const int again = clock.clock.pending();
    b.announce({40, false}, {40, true});
    EXPECT_EQ(clock.clock.pending(), again);
    // Removes the stored value, so later tests see the registered default again.
    Defaults::shared().remove("battery.islands");
}

TEST(BatteryAnnounce, LaunchingOnPowerIsSilent) {
    registerSettingDefaults();
    // A sound is chosen so that a plug-in wrongly announced at launch would be recorded under a
    // real name.
    Defaults::shared().set("sound.pluggedIn", "Pop");
    // The first poll after creation finds the charger: no listener is called.
    int calls = 0;
    Battery b(QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/charging-usb-pd"));
    b.onChange = [&](auto, auto) { ++calls; };
    QStringList heard;
    b.setOutlets({[&](const QString& s) { heard << s; }, [](const QColor&) {}, nullptr});
    // The first reading arrives later through the event loop; checking for silence before it is in
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(heard.isEmpty());
}
