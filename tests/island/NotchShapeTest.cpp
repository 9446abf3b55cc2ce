#include "island/NotchShape.h"
#include "island/IslandOutline.h"

#include "core/Motion.h"

#include <gtest/gtest.h>

TEST(NotchShape, NoRadiiIsThePlainRectangle) {
    for (const QRectF r : {QRectF(0, 0, 190, 32), QRectF(10, 0, 684, 380), QRectF(3.5, 2, 40, 8)}) {
        const QPainterPath path = NotchShape{0, 0}.path(r);
        EXPECT_EQ(path.boundingRect(), r);
        for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            const QPointF inward = r.center() - corner;
            EXPECT_TRUE(path.contains(corner + inward * 0.01)) << corner.x() << "," << corner.y();
        }
    }
}

TEST(NotchShape, FlaresSpanTheTopAndInsetTheBody) {
    const QRectF r(0, 0, 684, 380);
    const QPainterPath path = NotchShape{14, 24}.path(r);
    EXPECT_EQ(path.boundingRect(), r);
    // Below the flares the body is 656 wide: from 14 to 670.
    for (const double y : {20.0, 190.0, 350.0}) {
        EXPECT_FALSE(path.contains({13.5, y})) << y;
        EXPECT_TRUE(path.contains({14.5, y})) << y;
        EXPECT_TRUE(path.contains({669.5, y})) << y;
        EXPECT_FALSE(path.contains({670.5, y})) << y;
    }
    // The flare curves out into the top edge: close to the top it reaches almost to the sides.
    EXPECT_TRUE(path.contains({4, 0.2}));
    EXPECT_TRUE(path.contains({680, 0.2}));
    EXPECT_FALSE(path.contains({4, 6}));
    // Bottom corners of radius 24: the corner itself is cut, the straight edge starts 24 in.
    EXPECT_FALSE(path.contains({15, 379}));
    EXPECT_TRUE(path.contains({14 + 24 + 0.5, 379.5}));
    EXPECT_TRUE(path.contains({14.5, 380 - 24 - 0.5}));
}

TEST(NotchShape, BottomCornersAreQuadraticNotCircular) {
    const QPainterPath path = NotchShape{14, 24}.path(QRectF(0, 0, 684, 380));
    // The quadratic corner's middle lies at (t + b/4, maxY - b/4) = (20, 374); a circular arc of the
    // same radius would pass through (21.03, 372.97), so this point is inside only the quadratic one.
    EXPECT_TRUE(path.contains({20.5, 373.5}));
    EXPECT_FALSE(path.contains({19.5, 374.5}));
}

TEST(NotchShape, CapsuleWhenTheBottomRadiusIsHalfTheHeight) {
    const QRectF r(0, 0, 300, 36);
    const QPainterPath path = NotchShape{0, 18}.path(r);
    EXPECT_TRUE(path.contains({150, 1}));
    EXPECT_TRUE(path.contains({150, 35}));
    EXPECT_FALSE(path.contains({1, 35}));
    EXPECT_TRUE(path.contains({1, 1})); // the top corners stay square
}

TEST(IslandOutline, RadiiPassThroughIntermediateValuesInsideATransaction) {
    IslandOutline outline;
    outline.jumpTo({QSizeF(224, 32), NotchShape{6, 12}, 0});
    Motion::animate([&] { outline.setTarget({QSizeF(684, 380), NotchShape{14, 24}, 0.45}); });
    EXPECT_FALSE(outline.settled());
    outline.step(0.05);
    const auto mid = outline.value();
    EXPECT_GT(mid.shape.top, 6);
    EXPECT_LT(mid.shape.top, 14);
    EXPECT_GT(mid.shape.bottom, 12);
    EXPECT_LT(mid.shape.bottom, 24);
    EXPECT_GT(mid.size.width(), 224);
    EXPECT_LT(mid.size.width(), 684);
    EXPECT_GT(mid.shadowOpacity, 0);
    for (int i = 0; i < 300 && !outline.settled(); ++i) outline.step(1.0 / 60);
    EXPECT_TRUE(outline.settled());
    EXPECT_EQ(outline.value(), (IslandOutline::State{QSizeF(684, 380), NotchShape{14, 24}, 0.45}));
}

TEST(IslandOutline, ChangesOutsideATransactionJump) {
    IslandOutline outline;
    outline.setTarget({QSizeF(224, 32), NotchShape{6, 12}, 0});
    EXPECT_TRUE(outline.settled());
    EXPECT_EQ(outline.value().shape, (NotchShape{6, 12}));
}

TEST(IslandOutline, TheSameTargetAgainLeavesTheAnimationRunning) {
    IslandOutline outline;
    outline.jumpTo({QSizeF(224, 32), NotchShape{6, 12}, 0});
    const IslandOutline::State open{QSizeF(684, 380), NotchShape{14, 24}, 0.45};
    Motion::animate([&] { outline.setTarget(open); });
    outline.step(0.02);
    const auto before = outline.value();
    outline.setTarget(open); // outside any transaction
    EXPECT_FALSE(outline.settled());
    EXPECT_EQ(outline.value(), before);
}
