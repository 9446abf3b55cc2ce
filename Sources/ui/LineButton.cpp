/*
 * Shows a text of any shape as a single line cut to the current width. oneLine() feeds both the
 * measuring and the drawing, so they agree, while text() and the tooltip keep the original line
 * breaks.
 */
#include "ui/LineButton.h"

#include "ui/Look.h"

#include <QPainter>
#include <cmath>

namespace {

// Line breaks would draw as nothing or as boxes; a row shows them as spaces.
QString oneLine(QString text) {
    // Pairs go first, so "a\r\nb" becomes "a b" with one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

LineButton::LineButton(const QString& text, int pixelSize, const QColor& color, QWidget* parent)
    : StyledButton(parent), m_color(color) {
    setText(text);
    setToolTip(text);
    setFont(Look::font(pixelSize));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString LineButton::shownText() const {
    return QFontMetrics(font()).elidedText(oneLine(text()), Qt::ElideRight, width());
}

QSize LineButton::sizeHint() const {
    const QFontMetricsF fm(font());
    // A text 80.2 wide asks for 81 + 1 = 82; the spare pixel allows for shownText() measuring in
    // whole pixels.
    return {int(std::ceil(fm.horizontalAdvance(oneLine(text())))) + 1, int(std::ceil(fm.height()))};
}

// The small minimum lets a layout squeeze the row, and the text is then elided.
QSize LineButton::minimumSizeHint() const { return {10, sizeHint().height()}; }

void LineButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(isDown() ? 0.6 : 1);
    p.setFont(font());
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
