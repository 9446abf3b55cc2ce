#include "desktop/Watermark.h"

namespace Watermark {
std::optional<QImage> apply(const QImage&) { return std::nullopt; }
} // namespace Watermark
