/*
 * Scales a count down by thousands until it is below 1000, rounds it to its unit's digits and
 * strips trailing zeros; counts below 1000 are answered before that.
 */
#include "core/ByteCount.h"

#include <array>
#include <cmath>

namespace ByteCount {

QString decimal(quint64 bytes) {
    if (bytes == 0) return QStringLiteral("Zero KB");
    if (bytes == 1) return QStringLiteral("1 byte");
    if (bytes < 1000) return QStringLiteral("%1 bytes").arg(bytes);
    static constexpr std::array<const char*, 7> units{"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    static constexpr std::array<int, 7> digits{0, 0, 1, 2, 2, 2, 2};
    std::size_t unit = 0;
    double value = double(bytes);
    while (value >= 1000 && unit + 1 < units.size()) {
        value /= 1000;
        ++unit;
    }
    double scale = std::pow(10.0, digits[unit]);
    double shown = std::round(value * scale) / scale;
    // 999,999 bytes round up to the next unit, not to "1000 KB".
    if (shown >= 1000 && unit + 1 < units.size()) {
        // 999,999 is 999.999 KB and rounds to 1000 with no digits, so the unrounded value moves on
        // to 0.999999 MB, rounds to 1.0 and reads "1 MB".
        ++unit;
        value /= 1000;
        scale = std::pow(10.0, digits[unit]);
        shown = std::round(value * scale) / scale;
    }
    QString text = QString::number(shown, 'f', digits[unit]);
    // The test for a point keeps the zero of "20"; "2.0" loses its zero and then the point.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text + u' ' + QLatin1String(units[unit]);
}

} // namespace ByteCount
