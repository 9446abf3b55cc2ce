#pragma once

#include <QImage>
#include <optional>

// The capture watermark: the configured name or logo drawn onto a screenshot. Not built yet.
namespace Watermark {
// The watermarked image; none when it cannot be drawn.
std::optional<QImage> apply(const QImage& image);
} // namespace Watermark
