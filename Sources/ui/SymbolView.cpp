/*
 * Paints one named symbol in a widget of fixed size; after construction only the rotation changes
 * among its own members, and each new angle schedules a repaint.
 */
#include "ui/SymbolView.h"

#include "ui/Symbols.h"

#include <QPainter>

SymbolView::SymbolView(const QString& symbol, int pixelSize, const QColor& color, QSize frame, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_pixelSize(pixelSize), m_color(color), m_frame(frame) {
    setFixedSize(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setRotation(double degrees) {
    if (degrees == m_rotation) return;
    m_rotation = degrees;
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (m_rotation != 0) {
        // QPainter rotates about its origin, so the origin moves to the centre for the turn and
        // back before drawing.
        p.translate(r.center());
        p.rotate(m_rotation);
        p.translate(-r.center());
    }
    Symbols::draw(p, m_symbol, r, m_pixelSize, m_color);
}
