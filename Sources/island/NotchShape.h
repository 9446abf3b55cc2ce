#pragma once

#include <QPainterPath>
#include <QRectF>

// The island's outline: a rectangle whose top corners flare outwards into the top edge with radius
// `top` and whose bottom corners are rounded with radius `bottom`, all with quadratic curves. The
// full width of the rectangle is the top edge; below the flares the body is inset by `top` a side.
struct NotchShape {
    double top = 0;
    double bottom = 0;

    QPainterPath path(const QRectF& rect) const;
    bool operator==(const NotchShape&) const = default;
};
