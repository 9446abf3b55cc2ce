/*
 * Paints one filled rounded rectangle in the middle of a widget whose size is fixed at
 * construction.
 */
#include "ui/ColorMark.h"

#include <QPainter>

#include <cmath>

ColorMark::ColorMark(const QColor& color, QSize box, QSizeF mark, double radius, QWidget* parent)
    : QWidget(parent), m_color(color), m_mark(mark), m_radius(radius) {
    setFixedSize(box);
}

ColorMark* ColorMark::dot(const QColor& color, double diameter, QWidget* parent) {
    // The box is rounded up to whole pixels: a 6.5 px dot sits in a 7 px box with 0.25 px free on
    // each side.
    const int side = int(std::ceil(diameter));
    return new ColorMark(color, QSize(side, side), QSizeF(diameter, diameter), diameter / 2, parent);
}

void ColorMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    const QRectF r((width() - m_mark.width()) / 2, (height() - m_mark.height()) / 2, m_mark.width(), m_mark.height());
    p.drawRoundedRect(r, m_radius, m_radius);
}
