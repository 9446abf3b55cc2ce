// Step capsules: which colour each step takes and how wide the row is.
#include "ui/StepDots.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(StepDots, ColoursAndWidth) {
    const StepDots dots(1, 4, {6, 14, 4, Qt::white, Qt::gray, Qt::darkGray});
    EXPECT_EQ(dots.colorOf(0), QColor(Qt::gray));
    EXPECT_EQ(dots.colorOf(1), QColor(Qt::white));
    EXPECT_EQ(dots.colorOf(3), QColor(Qt::darkGray));
    EXPECT_EQ(dots.sizeHint(), QSize(14 + 3 * (6 + 4), 6));
    EXPECT_EQ(StepDots(0, 1, {5, 14, 5, Qt::white, Qt::gray, Qt::gray}).sizeHint(), QSize(14, 5));
    EXPECT_EQ(StepDots(0, 0, {}).sizeHint().width(), 0);

    // The long capsule is where the current step is: white pixels from x 10 to 23.
    StepDots drawn(1, 3, {6, 14, 4, Qt::white, Qt::red, Qt::blue});
    drawn.resize(drawn.sizeHint());
    QImage image(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    drawn.render(&image);
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(16, 3), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(30, 3), QColor(Qt::blue));
}
