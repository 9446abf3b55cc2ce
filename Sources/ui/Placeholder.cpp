/*
 * Measures the wrapped text, then centres circle, gap and text as one block. Painting and the
 * public rectangles share the same calculations, so they agree for any given size and font.
 */
#include "ui/Placeholder.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Used for both measuring and drawing, so that lines break at the same places.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
}

Placeholder::Placeholder(const QString& icon, const QString& text, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_text(text) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QFont Placeholder::textFont() const { return Look::sized(font(), 12, QFont::Medium); }

QSizeF Placeholder::textSize(double available) const {
    if (m_text.isEmpty()) return {};
    const double width = std::clamp(available, 1.0, double(kTextWidth));
    // The huge height leaves the wrapped text unlimited downwards. Rounding up keeps the drawn
    // rectangle from being narrower than its longest line, which could wrap it again.
    const QRectF r = QFontMetricsF(textFont()).boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, m_text);
    return {std::min(width, std::ceil(r.width())), std::ceil(r.height())};
}

QRectF Placeholder::circleRect(const QSizeF& size) const {
    const QSizeF text = textSize(size.width());
    // In 200 px of height with text 15 high, the block is 52 + 12 + 15 = 79, so the circle starts
    // at 60.5 and the text at 124.5.
    const double height = kCircle + (text.isEmpty() ? 0 : kSpacing + text.height());
    return {(size.width() - kCircle) / 2, (size.height() - height) / 2, kCircle, kCircle};
}

QRectF Placeholder::textRect(const QSizeF& size) const {
    const QSizeF text = textSize(size.width());
    if (text.isEmpty()) return {};
    const QRectF circle = circleRect(size);
    return {(size.width() - text.width()) / 2, circle.bottom() + kSpacing, text.width(), text.height()};
}

QSize Placeholder::sizeHint() const {
    const QSizeF text = textSize(kTextWidth);
    const double width = std::max(kCircle, text.width());
    const double height = kCircle + (text.isEmpty() ? 0 : kSpacing + text.height());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

// Leaves the text out, so a long one does not keep the layout from shrinking the widget.
QSize Placeholder::minimumSizeHint() const { return {int(kCircle), int(kCircle)}; }

void Placeholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect(size());
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white(0.07));
    p.drawEllipse(circle);
    Symbols::draw(p, m_icon, circle, 20, Look::white(0.7));
    const QRectF text = textRect(size());
    if (text.isEmpty()) return;
    p.setFont(textFont());
    p.setPen(Look::secondaryText());
    p.drawText(text, kTextFlags, m_text);
}
