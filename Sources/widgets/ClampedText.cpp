/*
 * Wraps text through TextBlock::clamped and draws the resulting lines from the top down. Height
 * and painting both go through linesAt, so at a given width the height reported matches the lines
 * drawn.
 */
#include "widgets/ClampedText.h"

#include "ui/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ClampedText::ClampedText(const QFont& font, const QColor& color, int lines, QWidget* parent)
    : QWidget(parent), m_color(color), m_lines(lines) {
    // Measuring, wrapping and drawing all read the font back from the widget.
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

void ClampedText::setColor(const QColor& color) {
    m_color = color;
    update();
}

QStringList ClampedText::linesAt(int width) const {
    if (m_text.isEmpty()) return {};
    // A width of 0 or less is wrapped as 1.
    return TextBlock::clamped(m_text, font(), std::max(1, width), m_lines);
}

QStringList ClampedText::shownLines() const { return linesAt(width()); }

int ClampedText::heightForWidth(int width) const {
    const QFontMetricsF m(font());
    // An empty text still takes one line's height. Three lines at a spacing of 15.4 make 46.2,
    // rounded up to 47.
    return int(std::ceil(m.lineSpacing() * std::max<qsizetype>(1, linesAt(width).size())));
}

QSize ClampedText::sizeHint() const {
    const QFontMetricsF m(font());
    // Only the text before the first line feed sets the preferred width.
    return {int(std::ceil(m.horizontalAdvance(m_text.section(QLatin1Char('\n'), 0, 0)))),
            int(std::ceil(m.lineSpacing()))};
}

QSize ClampedText::minimumSizeHint() const { return {0, QFontMetricsF(font()).height() > 0 ? 1 : 0}; }

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_color);
    const QFontMetricsF m(font());
    // drawText at a point places the baseline, so the first line starts one ascent down.
    double y = m.ascent();
    for (const QString& line : shownLines()) {
        p.drawText(QPointF(0, y), line);
        y += m.lineSpacing();
    }
}
