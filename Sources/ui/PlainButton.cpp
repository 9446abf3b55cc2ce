/*
 * Draws the button's text in a fixed colour and sizes the button to fit it. Only pressing changes
 * the look; hovering and disabling do not.
 */
#include "ui/PlainButton.h"

#include "ui/Look.h"

#include <QPainter>
#include <cmath>

PlainButton::PlainButton(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent)
    : StyledButton(parent), m_color(color) {
    setText(text);
    setFont(Look::sized(font(), pixelSize, weight));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PlainButton::sizeHint() const {
    const QFontMetricsF fm(font());
    // Rounds up and adds a pixel, so fractional glyph widths are not cut off at the right.
    return {int(std::ceil(fm.horizontalAdvance(text()))) + 1, int(std::ceil(fm.height()))};
}

void PlainButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(isDown() ? 0.6 : 1);
    p.setFont(font());
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
