/*
 * Boils an artwork down to one accent colour: the mean of its pixels keeps its hue but gets a
 * fixed brightness and a stronger saturation, while a nearly grey mean gives way to the fallback.
 * The last result sits in a single file-level slot beside the image's cache key, so two images
 * asked for in turn miss every time. That slot and the miss counter have no lock, so callers share
 * one thread.
 */
#include "ui/ArtTint.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

std::optional<std::pair<qint64, QColor>> cache;
int counted = 0;

std::optional<QColor> average(const QImage& image) {
    // With premultiplied pixels a transparent one adds nothing to the sums yet still counts in the
    // divisor, so transparency darkens the mean.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull() || rgba.width() == 0 || rgba.height() == 0) return std::nullopt;
    quint64 sum[3] = {0, 0, 0};
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            for (int c = 0; c < 3; ++c) sum[c] += line[4 * x + c];
    }
    const double n = double(rgba.width()) * rgba.height();
    const auto channel = [&](int c) { return int(sum[c] / n + 0.5); };
    return QColor(channel(0), channel(1), channel(2));
}

} // namespace

namespace ArtTint {

QColor fallback() { return QColor::fromRgbF(1, 1, 1, 0.9f); }

QColor fromAverage(const QColor& average) {
    const double saturation = average.hsvSaturationF();
    if (saturation < 0.12) return fallback();
    const double hue = std::max(0.0, double(average.hsvHueF()));
    // Saturation 0.2 becomes 0.28 and is raised to 0.45; 0.5 becomes 0.7; 0.7 becomes 0.98 and is
    // cut to 0.85.
    return QColor::fromHsvF(float(hue), float(std::clamp(saturation * 1.4, 0.45, 0.85)), 0.95f, 1.0f);
}

QColor color(const QImage& image) {
    if (image.isNull()) return fallback();
    if (cache && cache->first == image.cacheKey()) return cache->second;
    ++counted;
    const auto avg = average(image);
    const QColor result = avg ? fromAverage(*avg) : fallback();
    cache = std::make_pair(image.cacheKey(), result);
    return result;
}

int averages() { return counted; }

void clearCache() { cache.reset(); }

} // namespace ArtTint
