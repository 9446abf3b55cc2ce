#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The rounded capsule behind buttons and strips (radius half the height), filled from a kept
// picture per size, colour and place within the pixel: an antialiased fill of the path each frame
// costs far more than a copy, and Qt splits a fill of that many spans across its worker threads.
// Through a painter that scales or moves by part of a pixel it fills the path straight.
namespace Capsule {

void fill(QPainter& painter, const QRectF& rect, const QColor& color);

} // namespace Capsule
