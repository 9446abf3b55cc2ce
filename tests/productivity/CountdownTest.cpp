// The countdown's own operations keep its end time: pauses are credited, added minutes survive the
// tick, and a finished plain timer is ready again at its length.
#include "productivity/Countdown.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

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
