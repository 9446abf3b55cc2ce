#pragma once

#include <QPainterPath>
#include <QRectF>

// The island's outline: a rectangle whose top corners flare outwards into the top edge with radius
// `top` and whose bottom corners are rounded with radius `bottom`, all with quadratic curves. The
// full width of the rectangle is the top edge; below the flares the body is inset by `top` a side.
struct NotchShape {
    double top = 0;
    double bottom = 0;

    // Radii too large for the rectangle shrink until the outline no longer crosses itself.
    QPainterPath path(const QRectF& rect) const;
    bool operator==(const NotchShape&) const = default;

    // The longest side an island may have: beyond any screen, and small enough that pixel
    // rectangles and regions built from the outline stay cheap and never overflow.
    static constexpr double kLongestSide = 16384;
    // The rectangle with every coordinate finite, its position within ±kLongestSide and its sides
    // within 0...kLongestSide.
    static QRectF bounded(const QRectF& rect);
};
