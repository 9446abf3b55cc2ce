/*
 * Writes dates, times and distances between moments in a locale's own words through ICU. The style
 * functions and format() share a per-thread cache of formatters and feed them UTC values built
 * from the local or given fields, so the formatter itself never converts a zone. relative() stands
 * apart: it picks a unit from the distance and makes its formatter on each call. Invalid dates
 * give an empty string.
 */
#include "platform/base/DayFormat.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>

#include <cmath>
#include <memory>

namespace DayFormat {

namespace {

// Making a formatter reads the locale's data (a pattern generator most of all: milliseconds), so
// each thread keeps the ones it made; ICU's formatters are not shared between threads.
constexpr qsizetype kKeptFormatters = 64;

// Returns the formatter stored under the key, or calls make and takes ownership of what it
// returns. A failed make is not stored, so the next call tries again. The pointer is borrowed: a
// later call on the same thread may empty the cache, so use it at once and do not keep it.
template <class Make> icu::DateFormat* kept(const QString& key, Make make) {
    thread_local QHash<QString, std::shared_ptr<icu::DateFormat>> formatters;
    if (const auto it = formatters.constFind(key); it != formatters.constEnd()) return it->get();
    std::shared_ptr<icu::DateFormat> made(make());
    if (!made) return nullptr;
    // A full cache is emptied whole rather than trimmed; the formatters in use are then made again
    // on demand.
    if (formatters.size() >= kKeptFormatters) formatters.clear();
    formatters.insert(key, made);
    return made.get();
}

QString localeName(const QString& locale) { return locale.isEmpty() ? QLocale().name() : locale; }

icu::Locale localeNamed(const QString& locale) {
    const QByteArray name = (locale.isEmpty() ? QLocale().name() : locale).toUtf8();
    return icu::Locale(name.constData());
}

// The length is passed because ICU's buffer need not end in a null.
QString toQString(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The moment in the local zone, by one of ICU's styles (kNone leaves that part out).
QString styled(const QDateTime& when, icu::DateFormat::EStyle date, icu::DateFormat::EStyle time,
               const QString& locale) {
    if (!when.isValid()) return {};
    // An empty locale is resolved to its name before the key is built, so a change of the default
    // locale leads to another formatter and not to a stale one.
    const QString name = localeName(locale);
    icu::DateFormat* f = kept(QStringLiteral("%1 %2 %3").arg(name).arg(int(date)).arg(int(time)), [&] {
        icu::DateFormat* made = icu::DateFormat::createDateTimeInstance(date, time, localeNamed(name));
        // Wall time as the program shows it: format the local fields as if they were UTC.
        if (made) made->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        return made;
    });
    if (!f) return QLocale().toString(when.toLocalTime(), QLocale::ShortFormat);
    const QDateTime local = when.toLocalTime();
    // 09:30 local in a zone two hours ahead of UTC becomes 09:30 UTC here, and the UTC formatter
    // prints 09:30.
    const QDateTime fields(local.date(), local.time(), Qt::UTC);
    icu::UnicodeString out;
    f->format(UDate(fields.toMSecsSinceEpoch()), out);
    return toQString(out);
}

} // namespace

QString relative(const QDateTime& when, const QDateTime& now, const QString& locale) {
    if (!when.isValid() || !now.isValid()) return {};
    // Negative for the past, positive for the future; the sign carries through to the count and
    // picks "ago" or "in".
    const double seconds = (when.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) / 1000.0;
    const double magnitude = std::abs(seconds);
    struct Step {
        double size;
        URelativeDateTimeUnit unit;
    };
    // The largest unit of which the distance holds at least one.
    static const Step steps[] = {{365 * 86400.0, UDAT_REL_UNIT_YEAR}, {30 * 86400.0, UDAT_REL_UNIT_MONTH},
                                 {7 * 86400.0, UDAT_REL_UNIT_WEEK},   {86400.0, UDAT_REL_UNIT_DAY},
                                 {3600.0, UDAT_REL_UNIT_HOUR},        {60.0, UDAT_REL_UNIT_MINUTE}};
    Step chosen{1.0, UDAT_REL_UNIT_SECOND};
    for (const Step& step : steps)
        if (magnitude >= step.size) {
            chosen = step;
            break;
        }
    // Rounds toward zero: 90 minutes ago is -5400 s, the hour is chosen, -1.5 becomes -1 and the
    // text says one hour ago.
    const double count = std::trunc(seconds / chosen.size);
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter f(localeNamed(locale), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                     status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    // Half a second ago truncates to negative zero; the test replaces it with plain zero so no
    // sign reaches ICU.
    f.format(count == 0 ? 0.0 : count, chosen.unit, out, status);
    if (U_FAILURE(status)) return {};
    return toQString(out);
}

QString shortTime(const QDateTime& when, const QString& locale) {
    return styled(when, icu::DateFormat::kNone, icu::DateFormat::kShort, locale);
}

QString mediumDate(const QDateTime& when, const QString& locale) {
    return styled(when, icu::DateFormat::kMedium, icu::DateFormat::kNone, locale);
}

QString mediumDateShortTime(const QDateTime& when, const QString& locale) {
    return styled(when, icu::DateFormat::kMedium, icu::DateFormat::kShort, locale);
}

QString format(const QDate& date, const QString& skeleton, const QString& locale) {
    if (!date.isValid()) return {};
    const QString name = localeName(locale);
    icu::DateFormat* formatter = kept(name + QLatin1Char(' ') + skeleton, [&]() -> icu::DateFormat* {
        const icu::Locale loc = localeNamed(name);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(loc, status));
        if (U_FAILURE(status) || !generator) return nullptr;
        const std::u16string sk = skeleton.toStdU16String();
        // The skeleton only names the wanted fields; the generator returns the pattern with the
        // locale's order and punctuation.
        const icu::UnicodeString pattern =
            generator->getBestPattern(icu::UnicodeString(sk.data(), int32_t(sk.size())), status);
        if (U_FAILURE(status)) return nullptr;
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
        if (U_FAILURE(status)) return nullptr;
        // Noon in UTC, formatted in UTC: the day cannot shift across a zone.
        made->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        // Ownership passes to the cache in kept().
        return made.release();
    });
    // Without an ICU formatter, Qt's long date is used, which does not follow the skeleton.
    if (!formatter) return QLocale(name).toString(date, QLocale::LongFormat);
    const UDate when = UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    formatter->format(when, out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace DayFormat
