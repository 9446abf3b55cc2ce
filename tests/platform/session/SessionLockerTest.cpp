// Locking the session counts only when the session then reports locked: logind accepts the request
// even with no screen locker to act on it.
#include "platform/session/SessionLocker.h"
#include "platform/base/Clock.h"
#include "support/OffMain.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Outcome {
    int confirmed = 0;
    int failed = 0;
};

struct SessionLockerTest : ::testing::Test {
    ScopedManualClock time;
    std::atomic<bool> accepted{true};
    std::atomic<int> requests{0};
    bool locked = false;
    SessionLocker locker{[this] {
                             ++requests;
                             return accepted.load();
                         },
                         [this] { return locked; }};
    Outcome seen;
    SessionLockerTest() {
        QObject::connect(&locker, &SessionLocker::confirmed, [this] { ++seen.confirmed; });
        QObject::connect(&locker, &SessionLocker::failed, [this] { ++seen.failed; });
    }

    // Lets the worker's answer come back to the main thread.
    void settle() {
        settleWorkers();
        ASSERT_TRUE(settleQueued());
    }
};

} // namespace

TEST_F(SessionLockerTest, AcceptedButNothingLockedFailsAfterTwoSeconds) {
    locker.lock();
    settle();
    EXPECT_TRUE(locker.waiting());
    time.clock.advance(1.9);
    EXPECT_EQ(seen.failed, 0);
    time.clock.advance(0.1);
    EXPECT_EQ(seen.failed, 1);
    EXPECT_EQ(seen.confirmed, 0);
}

TEST_F(SessionLockerTest, ALockSignalInTimeConfirms) {
    locker.lock();
    settle();
    locker.sessionLocked();
    EXPECT_EQ(seen.confirmed, 1);
    time.clock.advance(5);
    EXPECT_EQ(seen.failed, 0);
}

TEST_F(SessionLockerTest, AlreadyLockedWhenLogindAnswersConfirms) {
    locked = true;
    locker.lock();
    settle();
    EXPECT_EQ(seen.confirmed, 1);
}

TEST_F(SessionLockerTest, ARefusedRequestFailsAtOnceAndASecondPressWaits) {
    accepted = false;
    locker.lock();
    locker.lock(); // while the first waits: nothing new
    EXPECT_EQ(seen.failed, 0) << "answered inside the call";
    settle();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(seen.failed, 1);
    time.clock.advance(3);
    EXPECT_EQ(seen.failed, 1);
}
