/*
 * Paints the drop zones as a row of equal tiles and repaints the whole strip when the drag object
 * signals another hovered zone. No hover state is kept here: painting asks the drag object, held
 * by reference, which therefore has to outlive the view. Tiles are computed from the current
 * widget size on each call, so a resize needs no extra step.
 */
#include "desktop/SnapZonesView.h"

#include "desktop/WindowDragSnap.h"
#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kSpacing = 8;
constexpr double kSide = 16;
constexpr double kBottom = 12;
constexpr double kBelowNotch = 6;
} // namespace

SnapZonesView::SnapZonesView(WindowDragSnap& snap, double notchHeight, QWidget* parent)
    : QWidget(parent), m_snap(snap), m_notchHeight(notchHeight) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&snap, &WindowDragSnap::hoveredChanged, this, qOverload<>(&QWidget::update));
}

QRectF SnapZonesView::tileRect(int index) const {
    const int count = int(SnapZones::all().size());
    const QRectF inner = QRectF(rect()).adjusted(kSide, m_notchHeight + kBelowNotch, -kSide, -kBottom);
    // Between n tiles lie n - 1 gaps: five zones in a widget 432 wide leave 400 inside the
    // margins, and each tile gets (400 - 32) / 5 = 73.6. The clamp to 0 stops a very narrow widget
    // from giving negative widths.
    const double width = std::max(0.0, (inner.width() - kSpacing * (count - 1)) / count);
    return QRectF(inner.left() + index * (width + kSpacing), inner.top(), width, std::max(0.0, inner.height()));
}

void SnapZonesView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<SnapZone> zones = SnapZones::all();
    const QFont label = Look::font(10, QFont::Medium);
    const QFontMetricsF metrics(label);
    for (int i = 0; i < zones.size(); ++i) {
        const QRectF tile = tileRect(i);
        QPainterPath path;
        path.addRoundedRect(tile, 10, 10);
        const bool lit = m_snap.hovered() == zones[i];
        p.fillPath(path, lit ? Look::withOpacity(Look::accent(), 0.5) : Look::white(0.08));
        // Symbol (22) above the label (10), 4 apart, centred together in the tile.
        const double block = 22 + 4 + metrics.height();
        const double top = tile.center().y() - block / 2;
        Symbols::draw(p, SnapZones::symbol(zones[i]), QRectF(tile.left(), top, tile.width(), 22), 22, Qt::white);
        p.setFont(label);
        p.setPen(Qt::white);
        p.drawText(QRectF(tile.left(), top + 26, tile.width(), metrics.height()), Qt::AlignCenter,
                   SnapZones::text(zones[i]));
    }
}
