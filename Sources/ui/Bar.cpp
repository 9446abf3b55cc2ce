/*
 * Draws a level as a coloured capsule over a faint track. The raw value is stored as given and
 * limited only when the filled rectangle is worked out, so the getter may return something outside
 * 0 to 1. The widget's paint event and outside callers share the same static drawing.
 */
#include "ui/Bar.h"

#include "ui/Look.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

Bar::Bar(double value, const QColor& color, double height, QWidget* parent)
    : QWidget(parent), m_value(value), m_color(color) {
    setFixedHeight(std::max(0, int(std::lround(height))));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Bar::setValue(double value) {
    // Not a number never equals itself, so without the second test setting it again would repaint
    // each time.
    if (m_value == value || (std::isnan(m_value) && std::isnan(value))) return;
    m_value = value;
    update();
}

void Bar::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    update();
}

double Bar::clamped(double value) {
    // std::clamp would pass not a number through and spoil the fill's width.
    if (std::isnan(value)) return 1;
    return std::clamp(value, 0.0, 1.0);
}

QRectF Bar::fillRect(const QRectF& rect, double value) {
    return {rect.left(), rect.top(), rect.width() * clamped(value), rect.height()};
}

void Bar::paint(QPainter& p, const QRectF& rect, double value, const QColor& color) {
    const double radius = rect.height() / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white(0.14));
    p.drawRoundedRect(rect, radius, radius);
    const QRectF fill = fillRect(rect, value);
    if (fill.width() > 0) {
        p.setBrush(color);
        // The radius follows the shorter side: a fill 2 wide and 6 high gets 1, not 3.
        const double r = std::min(fill.width(), fill.height()) / 2;
        p.drawRoundedRect(fill, r, r);
    }
    p.restore();
}

void Bar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), m_value, m_color);
}
