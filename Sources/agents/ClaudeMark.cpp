#include "agents/ClaudeMark.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

ClaudeMark::ClaudeMark(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void ClaudeMark::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    update();
}

QPainterPath ClaudeMark::rays(const QSizeF& size) {
    constexpr std::array<double, 4> kLength{1.0, 0.74, 0.9, 0.68};
    const double r = std::min(size.width(), size.height()) / 2;
    const QPointF centre(size.width() / 2, size.height() / 2);
    QPainterPath path;
    for (int i = 0; i < 12; ++i) {
        const double angle = i / 12.0 * 2 * std::numbers::pi + 0.13;
        const QPointF direction(std::cos(angle), std::sin(angle));
        path.moveTo(centre + direction * r * 0.16);
        path.lineTo(centre + direction * r * kLength[i % 4]);
    }
    return path;
}

double ClaudeMark::lineWidth(const QSizeF& size) {
    return std::max(0.2 * std::min(size.width(), size.height()) / 2, 1.2);
}

void ClaudeMark::draw(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    QPen pen(color, lineWidth(rect.size()), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rays(rect.size()));
    painter.restore();
}

void ClaudeMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    draw(p, rect(), m_color);
}
