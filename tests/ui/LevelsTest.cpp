/*
 * Checks the arithmetic and drawing of a level bar, and the layout of a placeholder's circle and
 * text. The bar is tried first through its static functions, then as rendered pixels; the
 * placeholder only through the rectangles it computes for a given area, without being drawn.
 */
#include "ui/Bar.h"
#include "ui/Placeholder.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Bar, ClampsTheDrawnValue) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {{-0.2, 0}, {0, 0},   {0.5, 0.5}, {1, 1},
                                               {1.7, 1},  {nan, 1}, {inf, 1},   {-inf, 0}};
    // fillRect gets the raw value and must bound it itself: 1.7 fills 200, not 340. NaN compares
    // false with everything, so its result hangs on how the bounding is written; here it must be a
    // full bar.
    for (const auto& [value, drawn] : cases) {
        EXPECT_DOUBLE_EQ(Bar::clamped(value), drawn) << value;
        EXPECT_DOUBLE_EQ(Bar::fillRect(QRectF(10, 0, 200, 6), value).width(), 200 * drawn) << value;
    }
}

TEST(Bar, FillsFromTheLeftOverTheTrack) {
    Bar bar(0.5, Qt::green, 6);
    EXPECT_EQ(bar.height(), 6);
    bar.resize(100, 6);
    QImage img(bar.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    bar.render(&img, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(QColor(img.pixel(25, 3)), QColor(Qt::green));
    EXPECT_NEAR(qAlpha(img.pixel(75, 3)), 36, 1); // the track, white at 0.14
    bar.setValue(-0.2);
    // Cleared first, because the translucent track would otherwise be blended over the green of
    // the earlier picture.
    img.fill(Qt::transparent);
    bar.render(&img, {}, {}, QWidget::DrawChildren);
    EXPECT_NEAR(qAlpha(img.pixel(25, 3)), 36, 1);
}

TEST(Placeholder, CentresTheCircleAndWrapsTheTextAt340) {
    const QSizeF area(684, 300);
    Placeholder shortText("tray.full.fill", "Nothing here");
    const QRectF circle = shortText.circleRect(area);
    const QRectF line = shortText.textRect(area);
    EXPECT_EQ(circle.size(), QSizeF(52, 52));
    EXPECT_DOUBLE_EQ(circle.center().x(), 342);
    EXPECT_DOUBLE_EQ(line.center().x(), 342);
    EXPECT_DOUBLE_EQ(line.top(), circle.bottom() + 12);
    EXPECT_LT(line.height(), 20); // one line
    // The pair is centred vertically.
    EXPECT_NEAR(circle.top() - 0, area.height() - line.bottom(), 1);

    Placeholder longText("lock.fill", QString("Grant access in the system settings to see this. ").repeated(6));
    const QRectF para = longText.textRect(area);
    EXPECT_LE(para.width(), 340);
    EXPECT_GT(para.height(), 2 * line.height());
    EXPECT_DOUBLE_EQ(para.center().x(), 342);

    // Without text neither its height nor the gap of 12 counts, so the circle alone sits at 300 /
    // 2 = 150.
    Placeholder empty("lock.fill", "");
    EXPECT_TRUE(empty.textRect(area).isEmpty());
    EXPECT_EQ(empty.circleRect(area).center(), QPointF(342, 150));
}
