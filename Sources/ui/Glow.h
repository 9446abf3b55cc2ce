#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

// Soft shadows and glows, blurred once and kept as images so nothing blurs per frame.
namespace Glow {
// A copy of the image blurred by about `radius` pixels (three box passes), grown by the radius on
// every side so the blur is not cut off.
QImage blurred(const QImage& image, double radius);
// A rounded rectangle of that size and colour, blurred by `radius` as above.
QImage roundedRect(const QSizeF& size, double corner, const QColor& color, double radius);
} // namespace Glow
