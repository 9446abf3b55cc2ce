/*
 * Paints the lit capsule first, so the symbol lies on top, and leaves the caller's painter state
 * unchanged.
 */
#include "island/HeaderIcon.h"

#include "ui/Capsule.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QPainter>

void HeaderIcon::paint(QPainter& p, const QRectF& rect) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (on) Capsule::fill(p, rect, Look::white(0.2));
    Symbols::draw(p, icon, rect, kSymbolSize, tint);
    p.restore();
}
