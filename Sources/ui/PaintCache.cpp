#include "ui/PaintCache.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

bool PaintCache::lands(const QPainter& p) {
    const QTransform& t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return false;
    return t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

void PaintCache::draw(QPainter& p, const QRect& area, quint64 key, const std::function<void(QPainter&)>& paint) {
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
        q.translate(-area.topLeft());
        paint(q);
        m_area = area;
        m_key = key;
    }
    p.drawPixmap(area.topLeft(), m_pixmap);
}
