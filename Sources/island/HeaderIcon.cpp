#include "island/HeaderIcon.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

void HeaderIcon::paint(QPainter& p, const QRectF& rect) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (on) {
        QPainterPath capsule;
        capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        p.fillPath(capsule, Look::white(0.2));
    }
    Symbols::draw(p, icon, rect, kSymbolSize, tint);
    p.restore();
}
