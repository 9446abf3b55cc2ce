#include "ui/Capsule.h"

#include "ui/PaintCache.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

// Few capsules show at once; a table this size holds every one of the open panel's.
constexpr qsizetype kKept = 96;

void paintPath(QPainter& p, const QRectF& r, const QColor& color) {
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(path, color);
    p.setRenderHint(QPainter::Antialiasing, smooth);
}

struct Key {
    QRectF local; // the capsule within its picture
    QRgba64 color;
    qreal dpr;
    bool operator==(const Key& o) const { return local == o.local && color == o.color && dpr == o.dpr; }
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.local.x(), k.local.y(), k.local.width(), k.local.height(), quint64(k.color), k.dpr);
}

} // namespace

void Capsule::fill(QPainter& p, const QRectF& rect, const QColor& color) {
    if (color.alpha() == 0 || rect.isEmpty()) return;
    if (!PaintCache::lands(p)) {
        paintPath(p, rect, color);
        return;
    }
    // Kept at its place within the pixel, so the copy lands on the same pixels the fill would.
    const QPointF origin(std::floor(rect.x()), std::floor(rect.y()));
    const QRectF local = rect.translated(-origin);
    const QSize size(int(std::ceil(local.right())), int(std::ceil(local.bottom())));
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    const Key key{local, color.rgba64(), dpr};
    static QHash<Key, QPixmap> kept;
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kKept) kept.clear();
        QPixmap pixmap(size * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter q(&pixmap);
        paintPath(q, local, color);
        q.end();
        it = kept.insert(key, pixmap);
    }
    p.drawPixmap(origin, *it);
}
