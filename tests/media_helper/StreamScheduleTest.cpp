/*
 * Drives the schedule with made-up times in seconds, so no test has to sleep; timeoutMs() says how
 * long to wait, and the take calls report each due event once.
 */
#include "media_helper/StreamSchedule.h"

#include <gtest/gtest.h>

using zorbel::StreamSchedule;

TEST(StreamSchedule, ABurstGivesOneQuery150msAfterItsFirstSignal) {
    StreamSchedule s(100.0);
    s.signal(100.00);
    s.signal(100.02);
    s.signal(100.04);
    // Counted from the first signal, not the last: 100.00 + 0.150 - 100.04 leaves 110 ms.
    EXPECT_EQ(s.timeoutMs(100.04), 110);
    EXPECT_FALSE(s.takeQuery(100.149));
    EXPECT_TRUE(s.takeQuery(100.150));
    EXPECT_FALSE(s.takeQuery(100.2));
    EXPECT_FALSE(s.queryPending());
    // A signal after the query starts the next burst.
    s.signal(100.3);
    EXPECT_TRUE(s.takeQuery(100.45));
}

TEST(StreamSchedule, IdleWakesOnlyForTheParentCheckEvery5s) {
    StreamSchedule s(0.0);
    EXPECT_EQ(s.timeoutMs(0.0), 5000);
    EXPECT_FALSE(s.takeParentCheck(4.9995));
    // Half a millisecond is left; cut down to 0 it would make the caller spin until the check is
    // due.
    EXPECT_EQ(s.timeoutMs(4.9995), 1) << "rounded up, never a busy zero";
    // Taking the check at 5.0 sets the next for 10.0, so at 11.0 it is a second overdue.
    EXPECT_TRUE(s.takeParentCheck(5.0));
    EXPECT_FALSE(s.takeParentCheck(5.1));
    EXPECT_EQ(s.timeoutMs(5.0), 5000);
    // Late wake-ups never ask for a negative wait.
    EXPECT_EQ(s.timeoutMs(11.0), 0);
}
