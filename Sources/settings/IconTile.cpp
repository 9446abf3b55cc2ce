/*
 * Draws a symbol on a coloured tile. The drawing is in a static function that works with any
 * painter, and the widget's paintEvent passes its own fields to it.
 */
#include "settings/IconTile.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

IconTile::IconTile(const QString& icon, const QColor& color, double size, bool filled, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_filled(filled) {
    const int side = int(std::lround(size));
    setFixedSize(side, side);
    // Clicks pass through to the widget underneath, so a tile does not block the row it sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconTile::setCircle(bool circle) {
    if (m_circle == circle) return;
    m_circle = circle;
    update();
}

void IconTile::paint(QPainter& p, const QRectF& rect, const QString& icon, const QColor& color, bool filled,
                     bool circle) {
    const double size = std::min(rect.width(), rect.height());
    // The largest centred square: a 40 × 20 area gives a side of 20, starting 10 from the left.
    const QRectF square(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
    QPainterPath shape;
    if (circle) {
        shape.addEllipse(square);
    } else {
        const double radius = size * 0.26;
        shape.addRoundedRect(square, radius, radius);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (filled)
        p.fillPath(shape, Look::gradient(color, square));
    else
        p.fillPath(shape, Look::withOpacity(color, 0.2));
    // Sizes follow the side: at 50 the corner radius is 13 and the symbol 24.
    Symbols::draw(p, icon, square, int(std::lround(size * 0.48)), filled ? QColor(Qt::white) : color);
    p.restore();
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), m_icon, m_color, m_filled, m_circle);
}
