/*
 * Checks the path from the motion settings to a moving rectangle. Motion::spring() turns the
 * settings into an Animation, Motion::animate() makes one current while a change runs, and
 * SpringValue and SpringGeometry follow it towards a target. The settings and the settle-at-once
 * switch are shared by the whole process, so the tests write the ones they rely on. Most of the
 * movement is stepped by hand with fixed times, which keeps the results independent of the real
 * clock; one test lets the geometry's own timer run.
 */
#include "core/Motion.h"

#include "platform/files/Defaults.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

Defaults& d() { return Defaults::shared(); }

Animation springOf(double response, double damping, double speed = 1) {
    Animation a;
    a.kind = Animation::Kind::Spring;
    a.response = response;
    a.dampingFraction = damping;
    a.speed = speed;
    return a;
}

Animation ease(double duration) {
    Animation a;
    a.kind = Animation::Kind::EaseInOut;
    a.duration = duration;
    return a;
}

// Steps at 60 Hz until settled; returns the time taken and the furthest value seen.
struct Flight {
    double seconds = 0;
    // Starts far below any value used here, so the first step always replaces it.
    double peak = -1e300;
    bool settled = false;
};
// The limit is in simulated seconds, so 5 allows about 300 steps and ends the loop even for a
// spring that never settles.
Flight runToRest(SpringValue& v, double limit = 5) {
    Flight r;
    while (r.seconds < limit && !v.settled()) {
        v.step(1.0 / 60);
        r.seconds += 1.0 / 60;
        r.peak = std::max(r.peak, v.value());
    }
    r.settled = v.settled();
    return r;
}

} // namespace

// Style names must match exactly: "calm" and "Bouncy " with a space both fall back to the values
// of "Snappy". Speeds below 0.5 are raised to 0.5, so 0.2 plays at 0.5.
TEST(Motion, SpringFollowsStyleAndSpeed) {
    struct Row {
        std::optional<QString> style;
        QVariant speed;
        double response, damping, playSpeed;
    };
    const QList<Row> rows = {
        {std::nullopt, {}, 0.40, 0.80, 0.5}, // absent speed reads 0: the floor
        {"Snappy", 2.0, 0.40, 0.80, 2.0},    {"Calm", 1.0, 0.55, 0.92, 1.0},
        {"Bouncy", 1.25, 0.48, 0.62, 1.25},  {"calm", 0.2, 0.40, 0.80, 0.5},
        {"Bouncy ", 0.5, 0.40, 0.80, 0.5},   {"", QString("1.5"), 0.40, 0.80, 1.5}, // the reloaded file gives text
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style.value_or("<absent>").toStdString() + " / " + r.speed.toString().toStdString());
        // An absent setting has to be removed, not left alone, or the value written by the row
        // before would still be read.
        if (r.style)
            d().set("motion.style", *r.style);
        else
            d().remove("motion.style");
        if (r.speed.isValid())
            d().set("motion.speed", r.speed);
        else
            d().remove("motion.speed");
        const Animation a = Motion::spring();
        EXPECT_EQ(a.kind, Animation::Kind::Spring);
        EXPECT_DOUBLE_EQ(a.response, r.response);
        EXPECT_DOUBLE_EQ(a.dampingFraction, r.damping);
        EXPECT_DOUBLE_EQ(a.blendDuration, 0);
        EXPECT_DOUBLE_EQ(a.speed, r.playSpeed);
    }
}

// Reduced motion overrides both style and speed: the ease lasts 0.18 s at speed 1 even when the
// setting says 5.
TEST(Motion, ReduceIsAShortEaseWhateverTheSpeed) {
    d().set("motion.reduce", true);
    for (double speed : {0.2, 2.0, 5.0}) {
        d().set("motion.speed", speed);
        d().set("motion.style", "Bouncy");
        const Animation a = Motion::spring();
        EXPECT_EQ(a.kind, Animation::Kind::EaseInOut);
        EXPECT_DOUBLE_EQ(a.duration, 0.18);
        EXPECT_DOUBLE_EQ(a.speed, 1);
    }
    // Read on every call, so turning it off takes effect at once.
    d().set("motion.reduce", false);
    EXPECT_EQ(Motion::spring().kind, Animation::Kind::Spring);
}

TEST(Motion, AnimateSetsTheTransactionForTheChangeOnly) {
    d().set("motion.style", "Calm");
    d().set("motion.speed", 1.0);
    EXPECT_FALSE(Motion::currentTransaction().has_value());
    std::optional<Animation> seen, inner, afterInner;
    // Without an animation argument, animate() uses Motion::spring(). The nested call checks that
    // the inner animation replaces the outer one only for its own change and that the outer one is
    // put back afterwards, not cleared.
    Motion::animate([&] {
        seen = Motion::currentTransaction();
        Motion::animate(ease(0.3), [&] { inner = Motion::currentTransaction(); });
        afterInner = Motion::currentTransaction();
    });
    EXPECT_EQ(seen, Motion::spring());
    EXPECT_EQ(inner, ease(0.3));
    EXPECT_EQ(afterInner, Motion::spring());
    EXPECT_FALSE(Motion::currentTransaction().has_value());
}

TEST(SpringValue, SpringsSettleOnTheTarget) {
    struct Row {
        double damping;
        bool overshoots;
    };
    for (const Row& r : {Row{0.62, true}, Row{0.80, true}, Row{1.0, false}, Row{1.6, false}}) {
        SCOPED_TRACE(r.damping);
        SpringValue v(0);
        v.setTarget(100, springOf(0.4, r.damping));
        EXPECT_FALSE(v.settled());
        const Flight run = runToRest(v);
        EXPECT_TRUE(run.settled);
        // Exact equality is meant: on settling, the value is set to the target and the velocity to
        // 0, so no small remainder is left.
        EXPECT_EQ(v.value(), 100);
        EXPECT_EQ(v.velocity(), 0);
        EXPECT_LT(run.seconds, 3);
        // Below a damping of 1 a spring swings past its target. At 0.80 the overshoot is about
        // 1.5%, a peak near 101.5, which is why the bound is 101; at 0.62 it is about 8%.
        if (r.overshoots)
            EXPECT_GT(run.peak, 101);
        else
            EXPECT_LE(run.peak, 100);
    }
}

TEST(SpringValue, StepLengthAndSpeedDoNotChangeThePath) {
    // One long step lands where many short ones do, and speed 2 plays the same path in half the time.
    for (double damping : {0.62, 1.0, 1.6}) {
        SCOPED_TRACE(damping);
        SpringValue fine(0), coarse(0), fast(0);
        fine.setTarget(50, springOf(0.48, damping));
        coarse.setTarget(50, springOf(0.48, damping));
        fast.setTarget(50, springOf(0.48, damping, 2));
        // Twelve steps of 0.2 / 12 cover the same 0.2 s as the single coarse step. The fast value
        // needs just 0.1 s for it, and so moves at twice the velocity.
        for (int i = 0; i < 12; ++i) fine.step(0.2 / 12);
        coarse.step(0.2);
        fast.step(0.1);
        ASSERT_FALSE(fine.settled());
        EXPECT_NEAR(coarse.value(), fine.value(), 1e-9);
        EXPECT_NEAR(fast.value(), fine.value(), 1e-9);
        EXPECT_NEAR(fast.velocity(), 2 * fine.velocity(), 1e-6);
    }
}

// A target changed in mid-flight must not cause a jump: the value is still rising when the new
// target lies behind it, and it keeps that speed at first.
TEST(SpringValue, RetargetKeepsPositionAndVelocity) {
    SpringValue v(0);
    v.setTarget(100, springOf(0.4, 0.8));
    v.step(0.05);
    const double at = v.value(), speed = v.velocity();
    ASSERT_GT(speed, 0);
    v.setTarget(-100, springOf(0.4, 0.8));
    EXPECT_EQ(v.value(), at);
    EXPECT_EQ(v.velocity(), speed);
    runToRest(v);
    EXPECT_EQ(v.value(), -100);
}

TEST(SpringValue, EaseInOutEndsAtItsDuration) {
    SpringValue v(10);
    v.setTarget(20, ease(0.18));
    v.step(0.09);
    EXPECT_NEAR(v.value(), 15, 1e-9); // symmetric curve: half way at half time
    // Now at 0.09 + 0.06 = 0.15 s of 0.18 s, so it is still under way; the next 0.03 s complete
    // it.
    v.step(0.06);
    EXPECT_FALSE(v.settled());
    EXPECT_LT(v.value(), 20);
    v.step(0.03);
    EXPECT_TRUE(v.settled());
    EXPECT_EQ(v.value(), 20);

    // Slow at both ends.
    SpringValue e(0);
    e.setTarget(1, ease(1));
    // A linear path would be at exactly 0.1 after a tenth of the time, so a smaller value shows
    // the slow start.
    e.step(0.1);
    EXPECT_LT(e.value(), 0.1);
}

// In both cases setTarget() itself finishes the move, and no step() is needed.
TEST(SpringValue, SettleAtOnceAndZeroLengthAnimationsJump) {
    SpringValue v(0);
    v.setTarget(5, ease(0));
    EXPECT_TRUE(v.settled());
    EXPECT_EQ(v.value(), 5);
    Motion::setSettleAtOnce(true);
    v.setTarget(9, springOf(0.4, 0.8));
    EXPECT_TRUE(v.settled());
    EXPECT_EQ(v.value(), 9);
}

TEST(SpringGeometry, StepsTowardsTheTargetAndStops) {
    SpringGeometry g(QRectF(0, 0, 190, 32));
    QSignalSpy spy(&g, &SpringGeometry::changed);
    const QRectF open(-105, 0, 400, 180);
    g.setTarget(open, springOf(0.4, 0.8, 2));
    EXPECT_TRUE(g.running());
    // Setting a target announces nothing yet; changed comes with the step that moves the rectangle
    // and carries the new one as its argument.
    EXPECT_EQ(spy.count(), 0);
    g.step(1.0 / 60);
    ASSERT_EQ(spy.count(), 1);
    const QRectF mid = spy.last().first().toRectF();
    EXPECT_GT(mid.width(), 190);
    EXPECT_LT(mid.width(), 400);
    EXPECT_LT(mid.x(), 0);
    // Bounded at 600 steps, 10 s of animation, so a geometry that never settles fails the test
    // instead of hanging it.
    for (int i = 0; i < 600 && !g.settled(); ++i) g.step(1.0 / 60);
    EXPECT_TRUE(g.settled());
    EXPECT_FALSE(g.running());
    EXPECT_EQ(g.value(), open);
    EXPECT_EQ(spy.last().first().toRectF(), open);
}

TEST(SpringGeometry, TimerDrivesItToRest) {
    SpringGeometry g(QRectF(0, 0, 10, 10));
    QSignalSpy spy(&g, &SpringGeometry::changed);
    g.setTarget(QRectF(0, 0, 20, 40), ease(0.05));
    // QTRY_VERIFY runs the event loop while it waits, which lets the geometry's own timer fire;
    // nothing here calls step().
    QTRY_VERIFY_WITH_TIMEOUT(g.settled(), 2000);
    EXPECT_FALSE(g.running());
    EXPECT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().first().toRectF(), QRectF(0, 0, 20, 40));
}

// With no animation given, setTarget() takes the current transaction's. Outside one it jumps and
// signals once; inside animate() it sets off towards the target. Settling at once wins even over a
// transaction and also stops the flight to 80 x 80 that is still under way.
TEST(SpringGeometry, FollowsTheCurrentTransactionOrJumps) {
    SpringGeometry g(QRectF(0, 0, 10, 10));
    QSignalSpy spy(&g, &SpringGeometry::changed);
    g.setTarget(QRectF(0, 0, 50, 50)); // outside a transaction
    EXPECT_TRUE(g.settled());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(g.value(), QRectF(0, 0, 50, 50));

    Motion::animate(springOf(0.4, 0.8), [&] { g.setTarget(QRectF(0, 0, 80, 80)); });
    EXPECT_FALSE(g.settled());
    EXPECT_EQ(g.target(), QRectF(0, 0, 80, 80));

    Motion::setSettleAtOnce(true);
    Motion::animate([&] { g.setTarget(QRectF(1, 2, 3, 4)); });
    EXPECT_TRUE(g.settled());
    EXPECT_FALSE(g.running());
    EXPECT_EQ(spy.last().first().toRectF(), QRectF(1, 2, 3, 4));
}
