/*
 * Draws a symbol, over a circle if one is set, with colour and opacity taken from the button state
 * at each paint. The frame is fixed at construction, so changing the symbol, colour or circle
 * needs a repaint but no new layout.
 */
#include "ui/SymbolButton.h"

#include "ui/Symbols.h"

#include <QPainter>

SymbolButton::SymbolButton(const QString& symbol, int pixelSize, QWidget* parent)
    : StyledButton(parent), m_symbol(symbol), m_pixelSize(pixelSize), m_frame(pixelSize + 6, pixelSize + 6) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SymbolButton::SymbolButton(const QString& symbol, int pixelSize, QSize frame, QWidget* parent)
    : StyledButton(parent), m_symbol(symbol), m_pixelSize(pixelSize), m_frame(frame) {
    setFixedSize(frame);
    setCursor(Qt::PointingHandCursor);
    // Counts as a colour of its own, so hovering does not change it.
    m_color = Qt::white;
}

void SymbolButton::setSymbol(const QString& symbol) {
    if (symbol == m_symbol) return;
    m_symbol = symbol;
    update();
}

void SymbolButton::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    update();
}

void SymbolButton::setCircle(std::optional<QColor> fill) {
    m_circle = fill;
    update();
}

// With a circle, clicks in the corners miss. In a 30 by 28 frame the centre is (15, 14) and the
// radius 14, so (1, 14) hits and (0, 14) does not.
bool SymbolButton::hitButton(const QPoint& pos) const {
    if (!m_circle) return rect().contains(pos);
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void SymbolButton::paintEvent(QPaintEvent*) {
    const Look::ButtonState s = state();
    QColor shown = color();
    if (!m_color && s.hovering && !s.pressed) shown = Look::white(0.85);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Disabled is tested first and so wins over pressed; the opacity covers circle and symbol
    // alike.
    p.setOpacity(!s.enabled ? 0.4 : s.pressed ? 0.6 : 1);
    if (m_circle) {
        const double side = std::min(width(), height());
        p.setPen(Qt::NoPen);
        p.setBrush(*m_circle);
        p.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    }
    Symbols::draw(p, m_symbol, QRectF(rect()), m_pixelSize, shown);
}
