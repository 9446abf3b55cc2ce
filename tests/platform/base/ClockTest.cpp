// The clock's monotonic reading: virtual time moves it with `advance` only, so tests can step the
// wall clock alone; the system's never goes back.
#include "platform/base/Clock.h"

#include <QObject>
#include <gtest/gtest.h>

TEST(ManualClock, TheMonotonicReadingMovesWithAdvanceNotWithTheWallClock) {
    ManualClock clock;
    const qint64 start = clock.monotonicNsecs();
    clock.advance(1.5);
    EXPECT_EQ(clock.monotonicNsecs() - start, 1'500'000'000);
    clock.setNow(clock.now().addSecs(-3600));
    EXPECT_EQ(clock.monotonicNsecs() - start, 1'500'000'000);
    // Work that comes due on the way sees the reading of its own due time.
    QObject context;
    qint64 seen = 0;
    clock.after(2, &context, [&] { seen = clock.monotonicNsecs() - start; });
    clock.advance(5);
    EXPECT_EQ(seen, 3'500'000'000);
    EXPECT_EQ(clock.monotonicNsecs() - start, 6'500'000'000);
}

TEST(SystemClock, TheMonotonicReadingNeverGoesBack) {
    SystemClock clock;
    qint64 last = clock.monotonicNsecs();
    for (int i = 0; i < 1000; ++i) {
        const qint64 next = clock.monotonicNsecs();
        ASSERT_GE(next, last);
        last = next;
    }
}
