// The words and pictures of the WMO weather codes the forecast service sends.
#include "monitors/Weather.h"

namespace {
bool within(int code, int low, int high) { return code >= low && code <= high; }
} // namespace

QString Weather::label(int code) {
    if (code == 0) return QStringLiteral("Clear Sky");
    if (code == 1) return QStringLiteral("Mainly Clear");
    if (code == 2) return QStringLiteral("Partly Cloudy");
    if (code == 3) return QStringLiteral("Overcast");
    if (code == 45 || code == 48) return QStringLiteral("Fog");
    if (within(code, 51, 57)) return QStringLiteral("Drizzle");
    if (within(code, 61, 67)) return QStringLiteral("Rain");
    if (within(code, 71, 77)) return QStringLiteral("Snow");
    if (within(code, 80, 82)) return QStringLiteral("Showers");
    if (code == 85 || code == 86) return QStringLiteral("Snow Showers");
    if (code >= 95) return QStringLiteral("Thunderstorm");
    return QStringLiteral("—");
}

// The rain picture covers 51 to 67 in one run, so 58 to 60 have a picture but no words.
QString Weather::symbol(int code, bool day) {
    if (code == 0) return day ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill");
    if (code == 1 || code == 2) return day ? QStringLiteral("cloud.sun.fill") : QStringLiteral("cloud.moon.fill");
    if (code == 3) return QStringLiteral("cloud.fill");
    if (code == 45 || code == 48) return QStringLiteral("cloud.fog.fill");
    if (within(code, 51, 67) || within(code, 80, 82)) return QStringLiteral("cloud.rain.fill");
    if (within(code, 71, 77) || within(code, 85, 86)) return QStringLiteral("cloud.snow.fill");
    if (code >= 95) return QStringLiteral("cloud.bolt.rain.fill");
    return QStringLiteral("cloud.fill");
}

QString Weather::condition(int code) {
    if (code == 0) return QStringLiteral("Clear");
    if (code == 1) return QStringLiteral("Mostly Clear");
    if (code == 2) return QStringLiteral("Partly Cloudy");
    if (code == 3) return QStringLiteral("Cloudy");
    if (code == 45 || code == 48) return QStringLiteral("Foggy");
    if (within(code, 51, 57)) return QStringLiteral("Drizzle");
    if (within(code, 61, 67) || within(code, 80, 82)) return QStringLiteral("Rain");
    if (within(code, 71, 77) || code == 85 || code == 86) return QStringLiteral("Snow");
    if (code >= 95) return QStringLiteral("Thunderstorms");
    return QStringLiteral("Cloudy");
}

// Night wins over every code; by day clear, overcast and everything else each have their own sky.
QList<QColor> Weather::sky(int code, bool day) {
    if (!day) return {QColor::fromRgbF(0.05f, 0.07f, 0.20f), QColor::fromRgbF(0.17f, 0.22f, 0.40f)};
    if (code == 0 || code == 1) return {QColor::fromRgbF(0.20f, 0.50f, 0.90f), QColor::fromRgbF(0.45f, 0.72f, 0.97f)};
    if (code == 2 || code == 3 || code == 45 || code == 48)
        return {QColor::fromRgbF(0.40f, 0.50f, 0.62f), QColor::fromRgbF(0.60f, 0.68f, 0.77f)};
    return {QColor::fromRgbF(0.25f, 0.32f, 0.42f), QColor::fromRgbF(0.42f, 0.50f, 0.60f)};
}
