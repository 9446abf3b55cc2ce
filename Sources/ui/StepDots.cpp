/*
 * Paints the steps from left to right, widening the current one, and derives the size hint from
 * the same style widths.
 */
#include "ui/StepDots.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// A negative count becomes zero. The step is kept as given: at -1 every step takes the "after"
// colour, at count every one the "before" colour.
StepDots::StepDots(int step, int count, const Style& style, QWidget* parent)
    : QWidget(parent), m_step(step), m_count(std::max(count, 0)), m_style(style) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StepDots::colorOf(int i) const {
    if (i == m_step) return m_style.now;
    return i < m_step ? m_style.before : m_style.after;
}

QSize StepDots::sizeHint() const {
    if (m_count == 0) return {0, int(std::ceil(m_style.dot))};
    // With the default style, four steps take 14 + 3 × (6 + 4) = 44.
    const double width = m_style.current + (m_count - 1) * (m_style.dot + m_style.gap);
    return {int(std::ceil(width)), int(std::ceil(m_style.dot))};
}

void StepDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double y = (height() - m_style.dot) / 2;
    double x = 0;
    for (int i = 0; i < m_count; ++i) {
        const double w = i == m_step ? m_style.current : m_style.dot;
        p.setBrush(colorOf(i));
        p.drawRoundedRect(QRectF(x, y, w, m_style.dot), m_style.dot / 2, m_style.dot / 2);
        x += w + m_style.gap;
    }
}
