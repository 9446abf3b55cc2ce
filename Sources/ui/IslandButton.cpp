/*
 * Measures, paints and hit-tests a capsule whose symbol and text are centred as one group.
 * sizeHint() and paintEvent() compute the same widths separately, so a change to the symbol box,
 * the gap or the padding must be made in both. Colours come from Look for the current button
 * state, and setters that change nothing return early.
 */
#include "ui/IslandButton.h"

#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kFontSize = 12;
constexpr int kSymbolSpacing = 5;

// Half the height as radius makes the ends half circles: 13 at the usual height of 26. Painting
// and hit-testing share this shape, so clicks in the cut-off corners miss the button.
QPainterPath capsule(const QRectF& r) {
    QPainterPath p;
    const double radius = r.height() / 2;
    p.addRoundedRect(r, radius, radius);
    return p;
}
} // namespace

IslandButton::IslandButton(const QString& text, QWidget* parent)
    : IslandButton(text, Look::panelButtonTint(), parent) {}

IslandButton::IslandButton(const QString& text, const QColor& tint, QWidget* parent)
    : StyledButton(parent), m_tint(tint) {
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void IslandButton::setTint(const QColor& tint) {
    if (m_tint == tint) return;
    m_tint = tint;
    update();
}

void IslandButton::setSymbol(const QString& symbol) {
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    // A symbol changes the size hint, so layouts must ask again; the colour setters need only a
    // repaint.
    updateGeometry();
    update();
}

void IslandButton::setLabelColor(const QColor& color) {
    if (m_labelColor == color) return;
    m_labelColor = color;
    update();
}

QFont IslandButton::labelFont() const { return Look::sized(font(), kFontSize, QFont::DemiBold); }

// A symbol with a text 40.3 wide needs 14 + 5 + 40.3 = 59.3, rounded up to 60, plus 24 of padding:
// 84 in all.
QSize IslandButton::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    double width = 0;
    if (!m_symbol.isEmpty()) width += kFontSize + 2;
    if (!text().isEmpty()) width += fm.horizontalAdvance(text()) + (m_symbol.isEmpty() ? 0 : kSymbolSpacing);
    return {int(std::ceil(width)) + 2 * kPadding, kHeight};
}

void IslandButton::paintEvent(QPaintEvent*) {
    Look::CapsuleColors colors = Look::islandButton(m_tint, state());
    if (m_labelColor.isValid()) colors.label = m_labelColor;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted below, label included.
    p.setOpacity(colors.opacity);
    const QPainterPath shape = capsule(QRectF(rect()));
    p.fillPath(shape, colors.fill);
    if (colors.highlight.alpha() > 0) p.fillPath(shape, colors.highlight);

    const QRectF content = QRectF(rect()).adjusted(kPadding, 0, -kPadding, 0);
    const QFont f = labelFont();
    const QFontMetricsF fm(f);
    const double symbolWidth = m_symbol.isEmpty() ? 0 : kFontSize + 2;
    const double textWidth = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    const double gap = symbolWidth > 0 && textWidth > 0 ? kSymbolSpacing : 0;
    // In a button 124 wide the content is 100; a group of 60 then starts at 12 + 20 = 32. When the
    // group is too wide, the maximum keeps it at the left padding and the text is cut instead.
    double x = content.left() + std::max(0.0, (content.width() - symbolWidth - gap - textWidth) / 2);
    if (symbolWidth > 0) {
        Symbols::draw(p, m_symbol, QRectF(x, content.top(), symbolWidth, content.height()), kFontSize + 2,
                      colors.label);
        x += symbolWidth + gap;
    }
    if (textWidth > 0) {
        p.setFont(f);
        p.setPen(colors.label);
        // The text gets whatever is left up to the right padding, which is also the width it is
        // elided to.
        const QRectF textRect(x, content.top(), content.right() - x, content.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(text(), Qt::ElideRight, textRect.width()));
    }
}

bool IslandButton::hitButton(const QPoint& pos) const { return capsule(QRectF(rect())).contains(pos); }
