// Break reminders over injected idleness, lock, focus, camera and call: when each falls due, what
// pauses and resets the counts, and what a due reminder plays and shows.
#include "desktop/Breaks.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    QString text;
    QString icon;
    QColor tint;
    double seconds;
    int tick;
};

// A clock of ticks with everything a tick reads under the test's hand.
struct Harness {
    Defaults defaults{QString()};
    Breaks::State state;
    double idle = 0;
    bool locked = false, focus = false, camera = false, call = false;
    QStringList played;
    std::vector<Shown> shown;
    int ticks = 0;
    Breaks::Inputs inputs{
        [this] { return std::optional<double>(idle); },
        [this] { return locked; },
        [this] { return focus; },
        [this] { return camera; },
        [this] { return call; },
        [this](const QString& s) { played << s; },
        [this](const HUD& h, double s) {
            shown.push_back({h.text.value_or(""), h.icon, h.tint, s, ticks});
        },
    };

    Harness() {
        defaults.registerDefaults({{"breaks.lookAway", false},
                                   {"breaks.standUp", false},
                                   {"breaks.water", false},
                                   {"breaks.standUpEvery", 60},
                                   {"breaks.waterEvery", 45},
                                   {"sound.other", "None"}});
        defaults.set("breaks.enabled", true);
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            Breaks::tick(state, inputs, defaults);
        }
    }
    std::vector<int> shownTicks() const {
        std::vector<int> out;
        for (const auto& s : shown) out.push_back(s.tick);
        return out;
    }
};

} // namespace

TEST(Breaks, LookAwayEveryTwentyMinutesOfPresence) {
    Harness h;
    h.defaults.set("breaks.lookAway", true);
    h.run(2400);
    EXPECT_EQ(h.shownTicks(), (std::vector<int>{1200, 2400}));
    EXPECT_EQ(h.shown[0].text, "Look at something 20 feet away for 20 seconds");
    EXPECT_EQ(h.shown[0].icon, "eye.fill");
    EXPECT_EQ(h.shown[0].tint, NamedColors::color(NamedColor::Teal));
    EXPECT_EQ(h.shown[0].seconds, 20);
    EXPECT_EQ(h.played, (QStringList{"None", "None"})) << "the registered silence, the HUD still shows";
}

TEST(Breaks, IntervalsAreAtLeastFifteenMinutes) {
    struct Case {
        const char* key;
        const char* everyKey;
        QVariant every;
        int due;
        const char* text;
    } cases[] = {
        {"breaks.standUp", "breaks.standUpEvery", 5, 900, "Time to stand up and stretch"},
        {"breaks.standUp", "breaks.standUpEvery", 20, 1200, "Time to stand up and stretch"},
        {"breaks.water", "breaks.waterEvery", QVariant(), 45 * 60, "Have some water"},
        {"breaks.water", "breaks.waterEvery", 0, 900, "Have some water"},
    };
    for (const auto& c : cases) {
        Harness h;
        h.defaults.set(c.key, true);
        if (c.every.isValid()) h.defaults.set(c.everyKey, c.every);
        h.run(c.due);
        ASSERT_EQ(h.shownTicks(), std::vector<int>{c.due}) << c.key << " " << c.every.toString().toStdString();
        EXPECT_EQ(h.shown[0].text, c.text);
        EXPECT_EQ(h.shown[0].seconds, 8);
    }
}

TEST(Breaks, AwayPausesAndALongAbsenceResets) {
    struct Case {
        const char* name;
        bool lock; // away by the lock, else by idleness
        int awayTicks;
        int dueAfterReturn; // ticks of presence after the return until the reminder
    } cases[] = {
        {"61 s idle pauses", false, 299, 200},
        {"locked pauses", true, 100, 200},
        {"300 away ticks start afresh", false, 300, 1200},
        {"locked for 300 ticks starts afresh", true, 300, 1200},
    };
    for (const auto& c : cases) {
        Harness h;
        h.defaults.set("breaks.lookAway", true);
        h.run(1000);
        if (c.lock)
            h.locked = true;
        else
            h.idle = 61;
        h.run(c.awayTicks);
        EXPECT_TRUE(h.shown.empty()) << c.name;
        EXPECT_EQ(h.state.awayFor, c.awayTicks) << c.name;
        h.locked = false;
        h.idle = 0;
        const int back = h.ticks;
        h.run(1300);
        ASSERT_FALSE(h.shown.empty()) << c.name;
        EXPECT_EQ(h.shown[0].tick - back, c.dueAfterReturn) << c.name;
        EXPECT_EQ(h.state.awayFor, 0) << c.name;
    }
}

TEST(Breaks, ExactlySixtySecondsIdleStillCounts) {
    Harness h;
    h.defaults.set("breaks.lookAway", true);
    h.idle = 60;
    h.run(1200);
    EXPECT_EQ(h.shownTicks(), std::vector<int>{1200});
}

TEST(Breaks, ADueReminderIsDroppedDuringFocusCameraOrCall) {
    for (bool Harness::*busy : {&Harness::focus, &Harness::camera, &Harness::call}) {
        Harness h;
        h.defaults.set("breaks.lookAway", true);
        h.run(1199);
        h.*busy = true;
        h.run(1);
        h.*busy = false;
        h.run(1199);
        EXPECT_TRUE(h.shown.empty()) << "not shown later when it ends";
        EXPECT_TRUE(h.played.isEmpty());
        h.run(1);
        EXPECT_EQ(h.shownTicks(), std::vector<int>{2400}) << "a full interval later";
    }
}

TEST(Breaks, TwoDueInOneTickShowOnlyTheFirst) {
    Harness h;
    h.defaults.set("breaks.lookAway", true);
    h.defaults.set("breaks.standUp", true);
    h.defaults.set("breaks.standUpEvery", 20); // also 1200 s
    h.run(1201);
    ASSERT_EQ(h.shown.size(), 2u);
    EXPECT_EQ(h.shown[0].text, "Look at something 20 feet away for 20 seconds");
    EXPECT_EQ(h.shown[0].tick, 1200);
    EXPECT_EQ(h.shown[1].text, "Time to stand up and stretch");
    EXPECT_EQ(h.shown[1].tick, 1201) << "not counted in the tick the first one took";
}

TEST(Breaks, SoundWithoutAnyValueIsGlass) {
    Harness h;
    Defaults bare{QString()};
    bare.set("breaks.enabled", true);
    bare.set("breaks.lookAway", true);
    for (int i = 0; i < 1200; ++i) Breaks::tick(h.state, h.inputs, bare);
    EXPECT_EQ(h.played, QStringList{"Glass"});
    bare.set("sound.other", "Ping");
    for (int i = 0; i < 1200; ++i) Breaks::tick(h.state, h.inputs, bare);
    EXPECT_EQ(h.played, (QStringList{"Glass", "Ping"}));
}

TEST(Breaks, OffSwitchesChangeNothing) {
    Harness h;
    h.defaults.set("breaks.lookAway", true);
    h.run(500);
    h.idle = 100;
    h.run(10);
    h.defaults.set("breaks.enabled", false);
    const auto before = h.state;
    h.run(2000);
    EXPECT_EQ(h.state.awayFor, before.awayFor) << "not even the away count";
    EXPECT_EQ(h.state.active, before.active);
    EXPECT_TRUE(h.shown.empty());

    // A reminder switched off keeps its count for when it comes back.
    Harness r;
    r.defaults.set("breaks.lookAway", true);
    r.run(1000);
    r.defaults.set("breaks.lookAway", false);
    r.run(5000);
    r.defaults.set("breaks.lookAway", true);
    r.run(200);
    EXPECT_EQ(r.shownTicks(), std::vector<int>{6200});
}
