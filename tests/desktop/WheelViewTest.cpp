// The launcher wheel's face: item places, hover and the centre label, clicks on icons only.
#include "desktop/WheelView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
WheelApp app(const QString& id) {
    WheelApp a;
    a.id = id;
    a.name = id.toUpper();
    return a;
}
void expectNear(QPointF a, QPointF b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
}
} // namespace

TEST(WheelView, ItemsStartAtTheTopAndGoClockwise) {
    expectNear(WheelView::itemCentre(0, 1), QPointF(170, 170 - 124));
    expectNear(WheelView::itemCentre(0, 4), QPointF(170, 46));
    expectNear(WheelView::itemCentre(1, 4), QPointF(294, 170));
    expectNear(WheelView::itemCentre(2, 4), QPointF(170, 294));
    expectNear(WheelView::itemCentre(3, 4), QPointF(46, 170));
    expectNear(WheelView::itemCentre(0, 0), QPointF(170, 46)); // no division by zero
}

TEST(WheelView, HoverNamesTheAppAndOnlyIconsClick) {
    WheelView view({app("a"), app("b"), app("c"), app("d")});
    view.show();
    EXPECT_EQ(view.size(), QSize(340, 340));
    EXPECT_EQ(view.centreText(), "Launcher");
    QSignalSpy clicks(&view, &WheelView::clicked);
    QTest::mouseMove(&view, QPoint(294, 170));
    EXPECT_EQ(view.hovered(), QString("b"));
    EXPECT_EQ(view.centreText(), "B");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(294, 170));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().first().value<WheelApp>().id, "b");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_EQ(clicks.count(), 1) << "the middle is no icon";
    QTest::mouseMove(&view, QPoint(170, 170));
    EXPECT_EQ(view.hovered(), std::nullopt);
}
