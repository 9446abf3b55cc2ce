#include "island/IslandShadow.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRegion>

#include <cmath>

namespace {

constexpr int kLayers = 12;
// How far the blur reaches past the edge, each side.
constexpr int kMargin = int(IslandShadow::kRadius);

// A blurred square of side 2b + 1 with bottom corners of radius b, in a margin of kMargin: the
// straight middle row and column stretch along the edges, the bottom quarters are the corners.
QPixmap tile(int b, qreal dpr) {
    static QHash<QPair<int, int>, QPixmap> cache;
    const QPair<int, int> key(b, int(std::lround(dpr * 100)));
    if (const auto it = cache.constFind(key); it != cache.cend()) return *it;
    const int side = 2 * (b + kMargin) + 1;
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = NotchShape{0, double(b)}.path(QRectF(kMargin, kMargin, 2 * b + 1, 2 * b + 1));
    // Layered strokes stand in for a blur: full inside, half at the edge, fading out over the radius.
    p.fillPath(shape, QColor(0, 0, 0, 128));
    QPainterPathStroker stroker;
    stroker.setJoinStyle(Qt::RoundJoin);
    const QColor layer(0, 0, 0, 255 / (2 * kLayers));
    for (int i = 1; i <= kLayers; ++i) {
        stroker.setWidth(2.0 * kMargin * i / kLayers);
        p.fillPath(stroker.createStroke(shape), layer);
    }
    p.end();
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace

namespace IslandShadow {

QRectF area(const QRectF& island) { return island.adjusted(-kRadius, 0, kRadius, kRadius + kOffset); }

void paint(QPainter& p, const QRectF& island, const NotchShape& shape, double opacity) {
    if (!(opacity > 0) || island.isEmpty()) return;
    // The shadow of the body below the flares, moved down; its top lies under the island.
    const QRectF body(island.left() + shape.top, island.top(), island.width() - 2 * shape.top,
                      island.height() + kOffset);
    const int b = std::max(0, int(std::lround(std::min(shape.bottom, std::min(body.width(), body.height()) / 2))));
    const QPixmap t = tile(b, p.device() ? p.device()->devicePixelRatioF() : 1);
    const double c = b + kMargin; // a corner piece's side
    const double mid = c;         // the straight row and column of the tile
    const QRectF below = area(island);

    p.save();
    // Never under the island itself, so translucent glass does not darken over its own shadow; kept
    // under the island's soft edge pixels, or a light seam would show there.
    const QPainterPath outline = shape.path(island.adjusted(1, 0, -1, -1));
    p.setClipRegion(QRegion(below.toAlignedRect()) - QRegion(outline.toFillPolygon().toPolygon()));
    p.setOpacity(p.opacity() * opacity);
    const double sideTop = body.top(), sideBottom = body.bottom() - b;
    if (sideBottom > sideTop) {
        p.drawPixmap(QRectF(body.left() - kMargin, sideTop, c, sideBottom - sideTop), t, QRectF(0, mid, c, 1));
        p.drawPixmap(QRectF(body.right() - b, sideTop, c, sideBottom - sideTop), t, QRectF(mid + 1, mid, c, 1));
    }
    if (body.width() > 2 * b)
        p.drawPixmap(QRectF(body.left() + b, body.bottom() - b, body.width() - 2 * b, c), t,
                     QRectF(mid, mid + 1, 1, c));
    p.drawPixmap(QRectF(body.left() - kMargin, body.bottom() - b, c, c), t, QRectF(0, mid + 1, c, c));
    p.drawPixmap(QRectF(body.right() - b, body.bottom() - b, c, c), t, QRectF(mid + 1, mid + 1, c, c));
    p.restore();
}

} // namespace IslandShadow
