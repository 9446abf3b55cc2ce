/*
 * Counts feature uses in one settings entry per calendar month. bump() reads the month's map,
 * raises one count and writes the whole map back; summary() reads the same map and lists it,
 * highest count first.
 */
#include "core/Usage.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"

#include <QLocale>
#include <algorithm>

namespace {

// A month's counts; anything that is not a map of whole numbers counts as empty.
QMap<QString, qint64> counts(const QString& key) {
    const QVariant raw = Defaults::shared().object(key);
    QMap<QString, qint64> out;
    if (raw.typeId() != QMetaType::QVariantMap) return out;
    const QVariantMap m = raw.toMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        const QVariant& v = it.value();
        bool ok = false;
        qint64 n = 0;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: n = v.toLongLong(&ok); break;
        case QMetaType::Double: {
            // Whole values are accepted, so 3.0 counts as 3 while 3.5 is refused. The limit stays
            // below 2^53, up to which a double holds every whole number exactly.
            const double d = v.toDouble();
            ok = d == std::floor(d) && std::abs(d) < 9e15;
            n = qint64(d);
            break;
        }
        default: ok = false;
        }
        // One bad value discards the whole month, not just its own entry.
        if (!ok) return {};
        out.insert(it.key(), n);
    }
    return out;
}

} // namespace

// The month is that of local time. The C locale keeps the digits the same whatever language the
// user has set, so the key stays stable.
QString Usage::key(const QDateTime& date) {
    return QStringLiteral("usage.") + QLocale::c().toString(date.toLocalTime().date(), QStringLiteral("yyyy-MM"));
}

void Usage::bump(const QString& feature) {
    auto m = counts(key(now()));
    // A feature not yet in the map starts at 0 and becomes 1.
    m[feature] += 1;
    QVariantMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it) out.insert(it.key(), it.value());
    Defaults::shared().set(key(now()), out);
}

QString Usage::summary(const QDateTime& date) {
    const auto m = counts(key(date));
    qint64 total = 0;
    QList<QPair<QString, qint64>> lines;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        total += it.value();
        lines.append({it.key(), it.value()});
    }
    // The map delivers names in sorted order and the stable sort keeps it for ties: a 2, b 2, c 5
    // is listed as c, a, b.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList text;
    for (const auto& [name, n] : lines) text << QStringLiteral("• %1: %2").arg(name).arg(n);
    return QStringLiteral("You used Lumbra %1 times.\n\n").arg(total) +
           (text.isEmpty() ? QStringLiteral("Nothing recorded yet.") : text.join('\n'));
}
