#include "ui/ArtTint.h"
#include "ui/ArtworkView.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage filled(const QColor& c, int w = 8, int h = 8) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

struct TintCase {
    double saturation;
    std::optional<double> expected; // none: the white fallback
};

TEST(ArtTintTest, SaturationIsRaisedBoundedOrFallsBackToWhite) {
    const TintCase cases[] = {{0, std::nullopt}, {0.1, std::nullopt}, {0.2, 0.45}, {0.5, 0.7}, {0.8, 0.85}, {1, 0.85}};
    for (const auto& c : cases) {
        const QColor avg = QColor::fromHsvF(0.6f, float(c.saturation), 0.5f);
        const QColor tint = ArtTint::fromAverage(avg);
        if (!c.expected) {
            EXPECT_EQ(tint, ArtTint::fallback()) << c.saturation;
            continue;
        }
        EXPECT_NEAR(tint.hsvSaturationF(), *c.expected, 0.01) << c.saturation;
        EXPECT_NEAR(tint.valueF(), 0.95, 0.01);
        EXPECT_NEAR(tint.hsvHueF(), 0.6, 0.01);
        EXPECT_EQ(tint.alphaF(), 1);
    }
    EXPECT_NEAR(ArtTint::fallback().alphaF(), 0.9, 0.01);
    EXPECT_EQ(ArtTint::fallback().rgb(), QColor(Qt::white).rgb());
}

TEST(ArtTintTest, AveragesTheWholeImageOncePerImageObject) {
    ArtTint::clearCache();
    // Half red, half blue averages to purple.
    QImage art = filled(Qt::red, 8, 8);
    {
        QPainter p(&art);
        p.fillRect(0, 4, 8, 4, Qt::blue);
    }
    const QImage grey = filled(QColor(128, 128, 128));
    const int before = ArtTint::averages();
    const QColor tint = ArtTint::color(art);
    EXPECT_NEAR(tint.hsvHueF(), QColor(128, 0, 128).hsvHueF(), 0.01);
    EXPECT_EQ(ArtTint::color(art), tint);
    const QImage copy = art; // the same object shared
    ArtTint::color(copy);
    EXPECT_EQ(ArtTint::averages(), before + 1);
    // One entry only: alternating recomputes; grey art gives white, and that is cached too.
    EXPECT_EQ(ArtTint::color(grey), ArtTint::fallback());
    ArtTint::color(art);
    ArtTint::color(grey);
    EXPECT_EQ(ArtTint::averages(), before + 4);
    // No image: the fallback, the cache untouched.
    EXPECT_EQ(ArtTint::color(QImage()), ArtTint::fallback());
    ArtTint::color(grey);
    EXPECT_EQ(ArtTint::averages(), before + 4);
}

TEST(ArtTintTest, ArtworkFillsItsRoundedSquareOrShowsThePlaceholder) {
    // A wide image is cut, not squeezed: the middle shows, the rounded corner is clear.
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    {
        QPainter p(&wide);
        p.fillRect(0, 0, 10, 20, Qt::red);
        p.fillRect(30, 0, 10, 20, Qt::red);
    }
    ArtworkView view(wide, 40, 8);
    QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    view.render(&out, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(QColor(out.pixel(20, 20)), QColor(Qt::blue));
    EXPECT_EQ(QColor(out.pixel(2, 20)), QColor(Qt::blue)); // the red sides are cut off
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);

    ArtworkView none(QImage(), 40, 8);
    out.fill(Qt::transparent);
    none.render(&out, {}, {}, QWidget::DrawChildren);
    EXPECT_NEAR(qAlpha(out.pixel(3, 20)) / 255.0, 0.1, 0.02);
}

} // namespace
