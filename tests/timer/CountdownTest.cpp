// The countdown: its own operations keep the end time (pauses are credited, added minutes survive
// the tick), the phases' ends with their sounds, messages and next phases, the monotonic end, the
// stopwatch and the focus log with its counts.
#include "timer/Countdown.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/RecordingSounds.h"
#include "support/ScopedZone.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

class CountdownTest : public ::testing::Test {
protected:
    void tickAfter(double seconds) {
        time.clock.advance(seconds);
        countdown.tick();
    }

    ScopedManualClock time;
    Countdown countdown;
};

} // namespace

TEST_F(CountdownTest, APauseIsCreditedOnResume) {
    countdown.begin(300);
    tickAfter(60);
    countdown.toggle();
    ASSERT_FALSE(countdown.running());
    EXPECT_TRUE(countdown.paused());
    EXPECT_DOUBLE_EQ(countdown.remaining(), 240);

    // The paused time is not counted, neither while paused nor after the resume.
    tickAfter(500);
    EXPECT_DOUBLE_EQ(countdown.remaining(), 240);
    countdown.toggle();
    ASSERT_TRUE(countdown.running());
    tickAfter(10);
    EXPECT_DOUBLE_EQ(countdown.remaining(), 230);
    tickAfter(230);
    EXPECT_FALSE(countdown.running());
}

TEST_F(CountdownTest, AnAddedMinuteSurvivesTheNextTick) {
    struct Case {
        const char* name;
        bool running;
        double remainingAfterAdd; // before any tick
    };
    for (const Case& c : {Case{"running", true, 240}, Case{"paused", false, 300}}) {
        SCOPED_TRACE(c.name);
        countdown.begin(300);
        tickAfter(60);
        if (!c.running) countdown.toggle();
        countdown.addMinute();
        EXPECT_DOUBLE_EQ(countdown.total(), 360);
        EXPECT_DOUBLE_EQ(countdown.remaining(), c.remainingAfterAdd);
        if (!c.running) countdown.toggle();
        tickAfter(0);
        EXPECT_DOUBLE_EQ(countdown.remaining(), 300);
        tickAfter(1);
        EXPECT_DOUBLE_EQ(countdown.remaining(), 299);
        // The minute is really there at the end: the phase ends a minute later than it would have.
        tickAfter(298.5);
        EXPECT_TRUE(countdown.running());
        tickAfter(0.5);
        EXPECT_FALSE(countdown.running());
    }
}

TEST_F(CountdownTest, AFinishedPlainTimerIsReadyAgainAtItsLength) {
    countdown.setMode(Countdown::Mode::Timer);
    countdown.begin(90);
    tickAfter(120);
    EXPECT_FALSE(countdown.running());
    EXPECT_DOUBLE_EQ(countdown.remaining(), 90);
    EXPECT_DOUBLE_EQ(countdown.total(), 90);
    EXPECT_FALSE(countdown.paused());
    // Ready, so a toggle runs it again from the full length.
    countdown.toggle();
    EXPECT_TRUE(countdown.running());
    tickAfter(30);
    EXPECT_DOUBLE_EQ(countdown.remaining(), 60);
}

TEST_F(CountdownTest, StopLeavesAReadyPlainTimer) {
    countdown.setMode(Countdown::Mode::Focus);
    countdown.begin(1500);
    tickAfter(100);
    countdown.addMinute();
    countdown.stop();
    EXPECT_FALSE(countdown.running());
    EXPECT_EQ(countdown.mode(), Countdown::Mode::Timer);
    EXPECT_DOUBLE_EQ(countdown.remaining(), 1560);
    EXPECT_FALSE(countdown.paused());
    // A stopped countdown no longer follows the clock.
    tickAfter(30);
    EXPECT_DOUBLE_EQ(countdown.remaining(), 1560);
}

// --- the whole model on an injected clock, with the registered settings and recorded sounds ---

namespace {

// A store of its own with the settings table's defaults; the countdown reads the log from it.
class PhaseTest : public ::testing::Test {
protected:
    PhaseTest() {
        registerSettingDefaults(store);
        NotchModel::shared().setHUD(std::nullopt);
    }
    ~PhaseTest() override { NotchModel::shared().setHUD(std::nullopt); }

    void tickAfter(double seconds) {
        time.clock.advance(seconds);
        t.tick();
    }
    // Runs the current phase to its end.
    void runOut() { tickAfter(t.remaining() + 0.5); }
    QString hudText() const { return NotchModel::shared().hud() ? NotchModel::shared().hud()->text.value_or("") : ""; }
    QString glass() const { return Sounds::eventFor("Glass").value_or("?"); }

    ScopedManualClock time;
    RecordingSounds sounds;
    Defaults store{QString()};
    std::unique_ptr<Countdown> made = std::make_unique<Countdown>(store);
    Countdown& t = *made;
};

struct State {
    bool running;
    Countdown::Mode mode;
    double total, remaining;
};

void expectState(const Countdown& t, const State& s) {
    EXPECT_EQ(t.running(), s.running);
    EXPECT_EQ(t.mode(), s.mode);
    EXPECT_DOUBLE_EQ(t.total(), s.total);
    EXPECT_DOUBLE_EQ(t.remaining(), s.remaining);
}

using M = Countdown::Mode;

} // namespace

TEST_F(PhaseTest, TheStateTable) {
    struct Case {
        const char* what;
        QVariantMap settings;
        std::function<void(Countdown&)> setUp; // leaves a running phase
        State after;                           // once it reached 0
        QString hud;
    } cases[] = {
        {"a plain timer is ready again at its length",
         {},
         [](Countdown& c) { c.start(2); },
         {false, M::Timer, 120, 120},
         "Timer done"},
        {"a repeating timer runs again",
         {{"timer.repeat", true}},
         [](Countdown& c) { c.start(2); },
         {true, M::Timer, 120, 120},
         "Timer done"},
        {"focus waits as a short break",
         {},
         [](Countdown& c) { c.startPomodoro(); },
         {false, M::Rest, 300, 300},
         "Focus done — take a break"},
        {"focus runs on into the break",
         {{"timer.autoContinue", true}},
         [](Countdown& c) { c.startPomodoro(); },
         {true, M::Rest, 300, 300},
         "Focus done — take a break"},
        {"a break waits as the next focus",
         {{"pomodoro.focus", 30.0}},
         [](Countdown& c) {
             c.setMode(M::Rest);
             c.begin(60);
         },
         {false, M::Focus, 1800, 1800},
         "Break over — back to focus"},
        {"a break runs on into focus",
         {{"timer.autoContinue", true}},
         [](Countdown& c) {
             c.setMode(M::Rest);
             c.begin(60);
         },
         {true, M::Focus, 1500, 1500},
         "Break over — back to focus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.clearAllBut({});
        for (auto it = c.settings.cbegin(); it != c.settings.cend(); ++it) store.set(it.key(), *it);
        made = std::make_unique<Countdown>(store);
        Countdown& fresh = *made;
        sounds.played.clear();
        c.setUp(fresh);
        ASSERT_TRUE(fresh.running());
        time.clock.advance(fresh.remaining() + 0.5);
        fresh.tick();
        expectState(fresh, c.after);
        EXPECT_FALSE(fresh.paused());
        EXPECT_EQ(hudText(), c.hud);
        EXPECT_EQ(sounds.played, QStringList{glass()}) << "one end sound per phase";
    }
}

TEST_F(PhaseTest, OperationsFromEachState) {
    // start replaces whatever ran, in the timer mode.
    t.startPomodoro();
    tickAfter(100);
    t.start(5);
    expectState(t, {true, M::Timer, 300, 300});
    // A pause keeps the island's activity; a stop ends it.
    tickAfter(1);
    t.toggle();
    EXPECT_TRUE(t.paused());
    EXPECT_FALSE(t.running());
    t.stop();
    EXPECT_FALSE(t.paused());
    expectState(t, {false, M::Timer, 300, 300});
    // Idle with time left: toggle starts it, in the mode it has.
    t.setMode(M::Focus);
    t.toggle();
    expectState(t, {true, M::Focus, 300, 300});
    // Idle at 0: toggle does nothing.
    t.stop();
    t.setRemaining(0);
    t.toggle();
    EXPECT_FALSE(t.running());
    // addMinute on an idle timer lengthens it without starting it.
    t.setRemaining(300);
    t.addMinute();
    expectState(t, {false, M::Timer, 360, 360});
    EXPECT_DOUBLE_EQ(t.progress(), 1);
    // The share left falls as the phase runs.
    t.toggle();
    tickAfter(90);
    EXPECT_DOUBLE_EQ(t.progress(), 0.75);
    t.setTotal(0);
    EXPECT_DOUBLE_EQ(t.progress(), 0);
}

TEST_F(PhaseTest, EveryFourthFocusPhaseEndsInALongBreak) {
    QStringList breaks;
    for (int i = 0; i < 8; ++i) {
        t.startPomodoro();
        if (i == 2) {
            // A stop in between does not reset the cycle.
            t.stop();
            t.startPomodoro();
        }
        runOut();
        breaks << QString::number(t.total() / 60);
    }
    EXPECT_EQ(breaks, QStringList({"5", "5", "5", "15", "5", "5", "5", "15"}));
    EXPECT_EQ(t.focusInCycle(), 8);
    EXPECT_EQ(hudText(), "Focus done — long break");
    // A new model (a restart) counts from 0 again, with the log kept.
    Countdown again(store);
    EXPECT_EQ(again.focusInCycle(), 0);
    EXPECT_EQ(again.log().size(), 8);
}

TEST_F(PhaseTest, EndSoundSettings) {
    struct Case {
        const char* what;
        std::optional<QVariant> stored;
        QStringList played;
    } cases[] = {
        {"the default", std::nullopt, {"Glass"}},
        {"another sound", QString("Pop"), {"Pop"}},
        {"None is silence", QString("None"), {}},
        {"the old switch's true", true, {"Glass"}},
        {"true as the file gives it back", QString("true"), {"Glass"}},
        {"false", false, {}},
        {"false from the file", QString("false"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            store.set("timer.endSound", *c.stored);
        else
            store.remove("timer.endSound");
        sounds.played.clear();
        t.start(1);
        runOut();
        QStringList expected;
        for (const QString& name : c.played) expected << Sounds::eventFor(name).value_or("?");
        EXPECT_EQ(sounds.played, expected);
    }
    // With nothing registered or stored, nothing is heard.
    Defaults bare{QString()};
    Countdown quiet(bare);
    sounds.played.clear();
    quiet.start(1);
    time.clock.advance(61);
    quiet.tick();
    EXPECT_TRUE(sounds.played.isEmpty());
}

TEST_F(PhaseTest, AStepOfTheWallClockChangesNothing) {
    for (double jump : {3600.0, -3600.0}) {
        SCOPED_TRACE(jump);
        t.start(25);
        tickAfter(60);
        time.clock.setNow(now().addSecs(qint64(jump)));
        t.tick();
        EXPECT_TRUE(t.running());
        EXPECT_DOUBLE_EQ(t.remaining(), 1440);
        tickAfter(1439);
        EXPECT_DOUBLE_EQ(t.remaining(), 1);
        tickAfter(1);
        EXPECT_FALSE(t.running());
    }
    // The stopwatch measures by the same clock.
    t.toggleStopwatch();
    time.clock.advance(10);
    time.clock.setNow(now().addSecs(-3600));
    EXPECT_DOUBLE_EQ(t.stopwatch(), 10);
}

TEST_F(PhaseTest, TheStopwatchIsIndependentOfTheCountdown) {
    t.toggleStopwatch();
    ASSERT_TRUE(t.stopwatchStart());
    t.start(1);
    time.clock.advance(30);
    t.toggle();
    time.clock.advance(30);
    t.stop();
    t.startPomodoro();
    runOut();
    EXPECT_NEAR(t.stopwatch(), 60 + 1500.5, 1e-9);
    t.toggleStopwatch();
    EXPECT_FALSE(t.stopwatchStart());
    time.clock.advance(100);
    EXPECT_NEAR(t.stopwatch(), 1560.5, 1e-9);
    // Started again, it continues from the gathered time.
    t.toggleStopwatch();
    time.clock.advance(2);
    EXPECT_NEAR(t.stopwatch(), 1562.5, 1e-9);
    t.resetStopwatch();
    EXPECT_EQ(t.stopwatch(), 0);
    EXPECT_FALSE(t.stopwatchStart());
}

// --- the focus log and its counts, on a fixed calendar ---

TEST_F(PhaseTest, SessionsStreakAndWeekByTheCalendarDay) {
    ScopedZone zone("America/New_York");
    // 10:00 local time on a Friday.
    const QDateTime nowLocal(QDate(2025, 3, 14), QTime(10, 0), QTimeZone("America/New_York"));
    time.clock.setNow(nowLocal);
    const auto at = [&](int daysBack, int h, int m) {
        return QDateTime(nowLocal.date().addDays(-daysBack), QTime(h, m), QTimeZone("America/New_York"))
                   .toMSecsSinceEpoch() /
               1000.0;
    };
    struct Case {
        const char* what;
        QList<double> log;
        int today, streak;
        QList<int> week;
    } cases[] = {
        {"an empty log", {}, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"23:59 yesterday is not today", {at(1, 23, 59)}, 0, 1, {0, 0, 0, 0, 0, 25, 0}},
        {"two today make 50", {at(0, 0, 1), at(0, 9, 59)}, 2, 1, {0, 0, 0, 0, 0, 0, 50}},
        {"yesterday and the day before, none today", {at(2, 12, 0), at(1, 12, 0)}, 0, 2, {0, 0, 0, 0, 25, 25, 0}},
        {"today and yesterday", {at(1, 8, 0), at(0, 8, 0)}, 1, 2, {0, 0, 0, 0, 0, 25, 25}},
        {"a day without any ends the count", {at(3, 8, 0), at(1, 8, 0), at(0, 8, 0)}, 1, 2, {0, 0, 0, 25, 0, 25, 25}},
        {"nothing since the day before yesterday", {at(2, 8, 0)}, 0, 0, {0, 0, 0, 0, 25, 0, 0}},
        {"older than a week stays out of it", {at(7, 8, 0), at(6, 8, 0)}, 0, 0, {25, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantList stored;
        for (double v : c.log) stored << v;
        store.set("pomodoro.log", stored);
        Countdown fresh(store);
        EXPECT_EQ(fresh.sessionsToday(), c.today);
        EXPECT_EQ(fresh.streak(), c.streak);
        EXPECT_EQ(fresh.week(), c.week);
    }
    // Past days follow the focus length as it is now, truncated.
    store.set("pomodoro.log", QVariantList{at(1, 8, 0)});
    store.set("pomodoro.focus", 45.7);
    EXPECT_EQ(Countdown(store).week().value(5), 45);
}

TEST(CountdownLog, StoredFormsAndTheRoundTrip) {
    struct Case {
        const char* what;
        QVariant stored;
        QList<double> log;
    } cases[] = {
        {"absent", QVariant(), {}},
        {"numbers", QVariantList{1.5, 2.0}, {1.5, 2.0}},
        {"texts of numbers (the file's list)", QStringList{"1.5", "2"}, {1.5, 2.0}},
        {"one text (the file's one-element list)", QString("1734567890.25"), {1734567890.25}},
        {"a non-number element empties it", QVariantList{1.5, QString("soon")}, {}},
        {"a non-number text", QString("soon"), {}},
        {"not a list", QVariantMap{{"a", 1}}, {}},
        {"infinity is no instant", QVariantList{qInf()}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Countdown::parseLog(c.stored), c.log) << c.what;

    // Through the settings file: one entry, then two, read back by a new store.
    ScopedManualClock time;
    QTemporaryDir dir;
    const QString path = dir.filePath("Lumbra.conf");
    for (int entries : {1, 2}) {
        SCOPED_TRACE(entries);
        QList<double> written;
        {
            Defaults store(path);
            registerSettingDefaults(store);
            store.remove("pomodoro.log");
            Countdown t(store);
            for (int i = 0; i < entries; ++i) {
                t.startPomodoro();
                time.clock.advance(1500.5);
                t.tick();
                t.stop();
            }
            written = t.log();
            store.sync();
        }
        ASSERT_EQ(written.size(), entries);
        Defaults reread(path);
        EXPECT_EQ(Countdown(reread).log(), written);
    }
}
