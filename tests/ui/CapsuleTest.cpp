// Capsules filled from kept pictures land on the pixels the antialiased fill of the path would
// have drawn, at whole and part-pixel places, in every colour, through a translucent painter and
// on a display of twice the pixels; a painter that scales fills the path straight.
#include "ui/Capsule.h"

#include "support/PixelDistance.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

QImage ground(qreal dpr = 1) {
    QImage image(QSize(140, 60) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int x = 0; x < 140; x += 9) p.fillRect(x, 0, 4, 60, QColor(30, 90, 200, 170));
    return image;
}

void straight(QPainter& p, const QRectF& r, const QColor& c) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(path, c);
}

} // namespace

TEST(Capsule, AKeptCapsuleLandsWhereTheFillWould) {
    struct Case {
        QRectF rect;
        QColor color;
        double opacity;
        qreal dpr;
    };
    const Case cases[] = {
        {{4, 3, 60, 28}, QColor(255, 255, 255, 18), 1, 1},       // a tab button
        {{10.5, 20.25, 1, 16}, QColor(255, 255, 255, 46), 1, 1}, // the strip's separator, off the grid
        {{70.75, 8.5, 44.5, 22}, QColor(255, 255, 255, 51), 1, 1},
        {{3, 5, 80, 28}, QColor(255, 255, 255, 18), 0.7, 1}, // a pressed button
        {{6.5, 4, 50, 24}, QColor(255, 255, 255, 46), 1, 2},
    };
    for (const Case& c : cases) {
        QImage kept = ground(c.dpr), painted = ground(c.dpr);
        for (int frame = 0; frame < 2; ++frame) { // the second from the kept picture
            QImage k = ground(c.dpr);
            QPainter p(&k);
            p.setOpacity(c.opacity);
            Capsule::fill(p, c.rect, c.color);
            p.end();
            kept = k;
        }
        {
            QPainter p(&painted);
            p.setOpacity(c.opacity);
            straight(p, c.rect, c.color);
        }
        EXPECT_LE(farthest(kept, painted), 1) << c.rect.x() << "," << c.rect.y() << " dpr " << c.dpr;
    }
}

TEST(Capsule, ThroughAScalingPainterTheFillIsStraightAndNothingElseChanges) {
    const QRectF r(12, 6, 70, 28);
    QImage kept = ground(), painted = ground();
    {
        QPainter p(&kept);
        p.scale(0.8, 0.8);
        Capsule::fill(p, r, QColor(255, 255, 255, 46));
        EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing)) << "the painter's own hints stay";
        Capsule::fill(p, r, Qt::transparent);
    }
    {
        QPainter p(&painted);
        p.scale(0.8, 0.8);
        straight(p, r, QColor(255, 255, 255, 46));
    }
    EXPECT_EQ(kept, painted);
}
