#include "settings/SettingsCard.h"

#include "ui/Look.h"

#include <QPainter>
#include <QPainterPath>

SettingsCard::SettingsCard(QWidget* parent) : QWidget(parent) {}

void SettingsCard::paint(QPainter& p, const QRectF& rect) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, kRadius, kRadius);
    p.fillPath(shape, Look::white(0.05));
    // A one-pixel line drawn inside the edge.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Look::white(0.06), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, kRadius - 0.5, kRadius - 0.5);
    p.restore();
}

void SettingsCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()));
}
