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

// After logind, the desktop's lockers are tried in turn: a refused start moves on at once, an
// accepted one that locks nothing moves on at its deadline, and the outcome names the way.
TEST(SessionLockerWays, EachWayGetsItsTurnAndTheOneThatLockedIsNamed) {
    struct Case {
        const char* what;
        QList<bool> accepts; // per way, in order
        int locksAt;         // the way whose request locks the screen, -1 for none
        QString by;          // confirmed by, empty when it fails
        int seconds;         // how long it took
    };
    const QStringList names{"login", "xsecurelock", "i3lock"};
    const Case cases[] = {
        {"logind locks", {true, true, true}, 0, "login", 0},
        {"logind does nothing, the locker does", {true, true, true}, 1, "xsecurelock", 2},
        {"a locker that cannot start is passed at once", {true, false, true}, 2, "i3lock", 2},
        {"nothing locks", {true, true, false}, -1, "", 4},
        {"nothing is there", {false, false, false}, -1, "", 0},
    };
    for (const Case& c : cases) {
        ScopedManualClock time;
        std::atomic<bool> locked{false};
        std::atomic<int> asked{0};
        SessionLocker locker(
            [&] {
                QList<SessionLocker::Way> ways;
                for (int i = 0; i < names.size(); ++i)
                    ways.append({names[i], [&, i] {
                                     ++asked;
                                     if (i == c.locksAt) locked = true;
                                     return c.accepts[i];
                                 }});
                return ways;
            },
            [&] { return locked.load(); });
        QString by;
        QStringList tried;
        int outcomes = 0;
        QObject::connect(&locker, &SessionLocker::confirmed, [&](const QString& name) {
            ++outcomes;
            by = name;
        });
        QObject::connect(&locker, &SessionLocker::failed, [&](const QStringList& t) {
            ++outcomes;
            tried = t;
        });
        locker.lock();
        int seconds = 0;
        for (int step = 0; step < 10; ++step) {
            // A refusal leads straight to the next way's request: let each come back in turn.
            for (int round = 0; round < 4; ++round) {
                settleWorkers();
                ASSERT_TRUE(settleQueued()) << c.what;
            }
            if (!locker.waiting()) break;
            time.clock.advance(SessionLocker::kConfirmSeconds);
            seconds += int(SessionLocker::kConfirmSeconds);
        }
        EXPECT_EQ(outcomes, 1) << c.what;
        EXPECT_EQ(by, c.by) << c.what;
        EXPECT_EQ(seconds, c.seconds) << c.what;
        if (c.by.isEmpty()) {
            EXPECT_EQ(tried, names) << c.what;
            EXPECT_EQ(asked, 3) << c.what;
        } else {
            EXPECT_EQ(asked, names.indexOf(c.by) + 1) << c.what << ": nothing after the way that locked";
        }
    }
}
