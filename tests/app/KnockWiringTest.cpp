// What the composition root lends the knock detector: left presses of the global pointer monitor
// hold knocks back, and the actions that live in other features are there by name.
#include "app/KnockWiring.h"

#include "desktop/Knock.h"
#include "platform/base/Clock.h"
#include "platform/x11/PointerMonitor.h"

#include <gtest/gtest.h>

namespace {

// A jolt at the clock's now after a moment at rest, on the shared detector's sensor path.
void knock() {
    Knock& k = Knock::shared();
    k.sample(0, 0, -1, Knock::now() - 0.01);
    k.sample(0, 1, -1, Knock::now());
    k.sample(0, 0, -1, Knock::now() + 0.001);
}

TEST(KnockWiring, OnlyALeftPressHoldsAKnockBack) {
    ScopedManualClock time;
    PointerMonitor pointer;
    KnockWiring::install(pointer);
    Knock& k = Knock::shared();
    k.sample(0, 0, -1, Knock::now());
    time.clock.advance(1);
    const int before = k.detected();
    emit pointer.pressed(Qt::RightButton, {});
    time.clock.advance(0.1);
    knock();
    EXPECT_EQ(k.detected(), before + 1) << "a right click is not looked at";
    time.clock.advance(1);
    emit pointer.pressed(Qt::LeftButton, {});
    time.clock.advance(0.1);
    knock();
    EXPECT_EQ(k.detected(), before + 1) << "0.1 s after a left click";
    time.clock.advance(1);
    knock();
    EXPECT_EQ(k.detected(), before + 2);
}

} // namespace
