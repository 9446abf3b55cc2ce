#include "core/Iso8601.h"

#include <QDate>
#include <QTime>

namespace Iso8601 {

namespace {

// `n` ASCII digits at `at` as a number, or -1.
int digits(QStringView s, qsizetype at, int n) {
    if (at + n > s.size()) return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[at + i];
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

bool at(QStringView s, qsizetype i, char16_t c) { return i < s.size() && s[i] == c; }

} // namespace

std::optional<QDateTime> parse(QStringView s, bool requireFraction) {
    // YYYY-MM-DDTHH:MM:SS
    const int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
    const int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    if (!at(s, 4, u'-') || !at(s, 7, u'-') || !at(s, 10, u'T') || !at(s, 13, u':') || !at(s, 16, u':'))
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;

    qsizetype i = 19;
    int ms = 0;
    if (at(s, i, u'.')) {
        ++i;
        int n = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            if (n < 3) ms = ms * 10 + (s[i].unicode() - u'0');
            ++n;
            ++i;
        }
        if (n < 1 || n > 9) return std::nullopt;
        for (int k = n; k < 3; ++k) ms *= 10;
    } else if (requireFraction) {
        return std::nullopt;
    }

    int offsetSeconds = 0;
    if (at(s, i, u'Z')) {
        ++i;
    } else if (at(s, i, u'+') || at(s, i, u'-')) {
        const int sign = s[i] == u'-' ? -1 : 1;
        const int oh = digits(s, i + 1, 2), om = digits(s, i + 4, 2);
        if (oh < 0 || om < 0 || !at(s, i + 3, u':') || oh > 23 || om > 59) return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    // Arithmetic rather than a time zone object: readers of large logs parse thousands a second.
    const qint64 epochMs = (date.toJulianDay() - 2440588) * qint64(86400000) +
                           qint64(hour * 3600 + minute * 60 + second - offsetSeconds) * 1000 + ms;
    return QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC);
}

} // namespace Iso8601
