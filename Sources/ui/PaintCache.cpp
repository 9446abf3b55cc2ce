/*
 * Keeps one picture and copies it to the painter, repainting it when the area, key or pixel ratio
 * differs from the last. The callback runs on the caller's painter when the picture would not land
 * on whole pixels, and otherwise on a fresh one, so it must set any painter state it relies on.
 */
#include "ui/PaintCache.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

bool PaintCache::lands(const QPainter& p) {
    const QTransform& t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return false;
    return t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

void PaintCache::draw(QPainter& p, const QRect& area, quint64 key, const std::function<void(QPainter&)>& paint,
                      const QRect& solid, const QColor& solidColor) {
    if (area.isEmpty()) return;
    if (!lands(p)) {
        paint(p);
        return;
    }
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    if (m_pixmap.isNull() || m_area != area || m_key != key || m_pixmap.devicePixelRatioF() != dpr) {
        m_pixmap = QPixmap(area.size() * dpr);
        m_pixmap.setDevicePixelRatio(dpr);
        m_pixmap.fill(Qt::transparent);
        QPainter q(&m_pixmap);
        // Lets the callback use the same coordinates on the picture as on the caller's painter.
        q.translate(-area.topLeft());
        paint(q);
        m_area = area;
        m_key = key;
    }
    const QRect fill = solid & area;
    // At a fractional ratio a band's edge could fall inside a device pixel: 3 at 1.5 is 4.5.
    if (fill.isEmpty() || !solidColor.isValid() || solidColor.alpha() != 255 || dpr != std::floor(dpr)) {
        p.drawPixmap(area.topLeft(), m_pixmap);
        return;
    }
    p.fillRect(fill, solidColor);
    // The rest of the picture in up to four bands around the filled part.
    const QRect bands[] = {
        {area.left(), area.top(), area.width(), fill.top() - area.top()},
        {area.left(), fill.bottom() + 1, area.width(), area.bottom() - fill.bottom()},
        {area.left(), fill.top(), fill.left() - area.left(), fill.height()},
        {fill.right() + 1, fill.top(), area.right() - fill.right(), fill.height()},
    };
    // A band is empty where the filled part touches that edge of the area.
    for (const QRect& band : bands) {
        if (band.isEmpty()) continue;
        // The source rectangle counts in the picture's own pixels, hence the ratio.
        const QRectF source(QPointF(band.topLeft() - area.topLeft()) * dpr, QSizeF(band.size()) * dpr);
        p.drawPixmap(QPointF(band.topLeft()), m_pixmap, source);
    }
}
