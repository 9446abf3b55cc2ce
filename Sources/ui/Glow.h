#pragma once

#include <QImage>

// Soft shadows and glows, blurred once and kept as images so nothing blurs per frame.
namespace Glow {
// A copy of the image blurred by about `radius` pixels (three box passes), grown by the radius on
// every side so the blur is not cut off.
QImage blurred(const QImage& image, double radius);
} // namespace Glow
