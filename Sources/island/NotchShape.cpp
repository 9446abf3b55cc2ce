/*
 * Forces a rectangle and two radii into range, then draws them as one closed outline.
 */
#include "island/NotchShape.h"

#include <algorithm>
#include <cmath>

namespace {
// NaN needs its own answer, as std::clamp would hand it back unchanged; infinities end at a bound.
double within(double v, double low, double high, double ifNan) {
    return std::isnan(v) ? ifNan : std::clamp(v, low, high);
}
double side(double v) { return within(v, 0, NotchShape::kLongestSide, 0); }
double position(double v) { return within(v, -NotchShape::kLongestSide, NotchShape::kLongestSide, 0); }
} // namespace

QRectF NotchShape::bounded(const QRectF& rect) {
    return {position(rect.x()), position(rect.y()), side(rect.width()), side(rect.height())};
}

QPainterPath NotchShape::path(const QRectF& rect) const {
    const QRectF r = bounded(rect);
    // The flare is served first and the bottom radius gets what is left: 200 × 30 with radii 14
    // and 24 keeps t = 14 but cuts b to 30 − 14 = 16.
    const double t = within(top, 0, std::min(r.width() / 2, r.height()), 0);
    const double b = within(bottom, 0, std::max(0.0, std::min(r.height() - t, r.width() / 2 - t)), 0);
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.quadTo(r.left() + t, r.top(), r.left() + t, r.top() + t);
    p.lineTo(r.left() + t, r.bottom() - b);
    p.quadTo(r.left() + t, r.bottom(), r.left() + t + b, r.bottom());
    p.lineTo(r.right() - t - b, r.bottom());
    p.quadTo(r.right() - t, r.bottom(), r.right() - t, r.bottom() - b);
    p.lineTo(r.right() - t, r.top() + t);
    p.quadTo(r.right() - t, r.top(), r.right(), r.top());
    p.closeSubpath();
    return p;
}
