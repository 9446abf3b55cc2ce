// The kept pictures of what paints the same every frame: a copy lands exactly where painting
// straight would have drawn, it is painted again only when its key or area changes, and through a
// scaling painter nothing is kept. Symbols drawn from their kept pictures match drawn glyphs.
#include "ui/PaintCache.h"
#include "ui/Symbols.h"

#include "support/PixelDistance.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

// A rounded, translucent, antialiased shape on a patterned ground, as a card lies on the panel.
QImage ground() {
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int x = 0; x < 120; x += 10) p.fillRect(x, 0, 5, 90, QColor(40, 80, 200, 180));
    return image;
}

void shape(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(10.5, 8.25, 70, 50), 18, 18);
    p.fillPath(path, QColor(255, 255, 255, 40));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawRoundedRect(QRectF(11, 8.75, 69, 49), 17.5, 17.5);
}

} // namespace

TEST(PaintCache, AKeptPictureLandsAsPaintingStraightWouldAndIsRepaintedOnlyOnChange) {
    QImage straight = ground();
    {
        QPainter p(&straight);
        p.translate(7, 5);
        shape(p);
    }
    PaintCache cache;
    int painted = 0;
    const auto paint = [&](QPainter& p) {
        ++painted;
        shape(p);
    };
    for (int frame = 0; frame < 3; ++frame) {
        QImage kept = ground();
        QPainter p(&kept);
        p.translate(7, 5);
        cache.draw(p, QRect(0, 0, 100, 70), 1, paint);
        p.end();
        EXPECT_LE(farthest(kept, straight), 1) << "frame " << frame;
    }
    EXPECT_EQ(painted, 1);

    QImage image = ground();
    QPainter p(&image);
    cache.draw(p, QRect(0, 0, 100, 70), 2, paint);
    EXPECT_EQ(painted, 2) << "a new key";
    cache.draw(p, QRect(0, 0, 100, 71), 2, paint);
    EXPECT_EQ(painted, 3) << "a new area";
}

TEST(PaintCache, AScalingOrHalfPixelPainterPaintsStraight) {
    for (const QTransform& t : {QTransform::fromScale(0.8, 0.8), QTransform::fromTranslate(0.5, 0)}) {
        QImage image = ground();
        QPainter p(&image);
        p.setTransform(t);
        EXPECT_FALSE(PaintCache::lands(p));
        PaintCache cache;
        int painted = 0;
        for (int i = 0; i < 2; ++i)
            cache.draw(p, QRect(0, 0, 100, 70), 1, [&](QPainter& q) {
                ++painted;
                EXPECT_EQ(&q, &p) << "painted through the caller's painter";
                shape(q);
            });
        EXPECT_EQ(painted, 2);
    }
}

// Where the picture is known to be one opaque colour it is filled and the rest copied around it:
// the same pixels as copying it whole, wherever the part lies, on a display of twice the pixels too;
// a part that is not opaque is copied with the rest.
TEST(PaintCache, AKnownSolidPartIsFilledAndTheRestCopiedAroundIt) {
    const auto frame = [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(0, 0, 100, 70), QColor(0, 0, 0, 60)); // a soft margin
        QPainterPath path;
        path.addRoundedRect(QRectF(6, 0, 88, 60), 14, 14);
        p.fillPath(path, Qt::black);
    };
    struct Case {
        QRect solid;
        QColor color;
        qreal dpr;
    };
    const Case cases[] = {
        {{20, 0, 60, 44}, Qt::black, 1},            // touching the top
        {{20, 5, 60, 40}, Qt::black, 1},            // inside
        {{8, 14, 84, 30}, Qt::black, 2},            // twice the pixels
        {{20, 0, 60, 44}, QColor(0, 0, 0, 200), 1}, // not opaque: copied
        {{-10, -10, 400, 400}, Qt::black, 1},       // beyond the area: the whole area is filled
    };
    for (const Case& c : cases) {
        QImage whole(QSize(120, 90) * c.dpr, QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(c.dpr);
        whole.fill(QColor(200, 40, 40, 255));
        QImage parts = whole;
        PaintCache a, b;
        {
            QPainter p(&whole);
            p.translate(7, 5);
            a.draw(p, QRect(0, 0, 100, 70), 1, frame);
            a.draw(p, QRect(0, 0, 100, 70), 1, frame);
        }
        {
            QPainter p(&parts);
            p.translate(7, 5);
            b.draw(p, QRect(0, 0, 100, 70), 1, frame, c.solid, c.color);
            b.draw(p, QRect(0, 0, 100, 70), 1, frame, c.solid, c.color);
        }
        if (c.solid.contains(QRect(0, 0, 100, 70))) {
            // The whole area is the colour now; outside it nothing changed.
            EXPECT_EQ(parts.pixel(QPoint(50, 40) * c.dpr), qRgba(0, 0, 0, 255));
            EXPECT_EQ(parts.pixel(QPoint(110, 80) * c.dpr), whole.pixel(QPoint(110, 80) * c.dpr));
            continue;
        }
        EXPECT_EQ(parts, whole) << c.solid.x() << "," << c.solid.y() << " dpr " << c.dpr;
    }
}

// Symbols are copied from kept pictures: at whole and part-pixel places, in two colours, each copy
// matches the glyph drawn as text.
TEST(PaintCache, KeptSymbolsMatchDrawnGlyphs) {
    if (!Symbols::fontAvailable()) GTEST_SKIP() << "no icon font";
    const QRectF places[] = {{4, 3, 15, 16}, {20.5, 2.25, 15, 16}, {41.75, 30.5, 10, 16}};
    for (const QColor& color : {QColor(Qt::white), QColor(255, 255, 255, 140)})
        for (const QRectF& place : places) {
            QImage kept = ground(), straight = ground();
            {
                QPainter p(&kept);
                Symbols::draw(p, QStringLiteral("house.fill"), place, 13, color);
                Symbols::draw(p, QStringLiteral("house.fill"), place, 13, color); // from the kept one
            }
            for (int i = 0; i < 2; ++i) {
                QPainter p(&straight);
                p.setFont(Symbols::font(13));
                p.setPen(color);
                p.drawText(place, Qt::AlignCenter, Symbols::glyph(QStringLiteral("house.fill")));
            }
            EXPECT_EQ(kept, straight) << place.x() << "," << place.y() << " alpha " << color.alpha();
        }
}
