#include "core/ClockText.h"

#include <cmath>

QString clockText(double seconds) {
    // Negative or NaN times have nothing to count; huge ones are capped so the cast stays defined.
    if (!(seconds > 0)) seconds = 0;
    if (seconds > 1e12) seconds = 1e12;
    const long long s = static_cast<long long>(std::ceil(seconds));
    if (s < 3600) return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}
