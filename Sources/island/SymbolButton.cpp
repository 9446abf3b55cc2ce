/*
 * Paints one symbol, taking its colour and opacity from the button state at each paint.
 */
#include "island/SymbolButton.h"

#include "core/Symbols.h"

#include <QPainter>

SymbolButton::SymbolButton(const QString& symbol, int pixelSize, QWidget* parent)
    : StyledButton(parent), m_symbol(symbol), m_pixelSize(pixelSize) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Leaves three pixels on each side of the symbol: a size of 13 gives a 19 by 19 button.
QSize SymbolButton::sizeHint() const { return {m_pixelSize + 6, m_pixelSize + 6}; }

void SymbolButton::paintEvent(QPaintEvent*) {
    const Look::ButtonState s = state();
    QColor color = Look::secondaryText();
    if (s.pressed) color = Look::withOpacity(color, 0.6);
    else if (s.hovering) color = Look::white(0.85);
    QPainter p(this);
    p.setOpacity(s.enabled ? 1 : 0.4);
    Symbols::draw(p, m_symbol, QRectF(rect()), m_pixelSize, color);
}
