/*
 * Draws a label, with an optional symbol before it, in the colour Look gives for the button's
 * state. Size hint and painting use the same symbol size and gap, so the pair fits the hinted
 * width.
 */
#include "ui/QuietButton.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QuietButton::QuietButton(const QString& text, QWidget* parent) : StyledButton(parent) {
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {
constexpr int kSymbolGap = 5;
}

void QuietButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    // The symbol takes part in the width, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

QSize QuietButton::sizeHint() const {
    int width = QFontMetrics(font()).horizontalAdvance(text());
    if (!m_symbol.isEmpty()) width += QFontInfo(font()).pixelSize() + kSymbolGap;
    return {width, kHeight};
}

void QuietButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QColor color = Look::quietButtonLabel(state());
    p.setPen(color);
    QRect textRect = rect();
    if (!m_symbol.isEmpty()) {
        // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize is -1.
        const int size = std::max(1, QFontInfo(font()).pixelSize());
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        // In a width of 100, a symbol of 12 and text of 43 take 60 with the gap: the symbol starts
        // at 20, the text at 37.
        const int left = (width() - (size + kSymbolGap + textWidth)) / 2;
        Symbols::draw(p, m_symbol, QRectF(left, (height() - size) / 2.0, size, size), size, color);
        textRect.setLeft(left + size + kSymbolGap);
        textRect.setWidth(textWidth + 1);
    }
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}
