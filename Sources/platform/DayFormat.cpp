/*
 * Formats moments and days through ICU, in the named locale or, when the name is empty, in Qt's
 * default one. ICU is always set to UTC and given fields that already read as wanted, so its own
 * default zone plays no part. Moments use ready-made styles; days use a skeleton from which ICU
 * picks the pattern. Invalid input gives an empty string, and where ICU fails QLocale does the
 * formatting.
 */
#include "platform/DayFormat.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace DayFormat {

namespace {

icu::Locale localeNamed(const QString& locale) {
    const QByteArray name = (locale.isEmpty() ? QLocale().name() : locale).toUtf8();
    return icu::Locale(name.constData());
}

// Both sides hold UTF-16, so the units are copied as they are; the result does not depend on the
// ICU string afterwards.
QString toQString(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The moment in the local zone, by one of ICU's styles (kNone leaves that part out).
QString styled(const QDateTime& when, icu::DateFormat::EStyle date, icu::DateFormat::EStyle time,
               const QString& locale) {
    if (!when.isValid()) return {};
    std::unique_ptr<icu::DateFormat> f(icu::DateFormat::createDateTimeInstance(date, time, localeNamed(locale)));
    if (!f) return QLocale().toString(when.toLocalTime(), QLocale::ShortFormat);
    // Wall time as the program shows it: format the local fields as if they were UTC.
    f->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    // At two hours ahead of UTC, 12:30 UTC is 14:30 local; those fields are relabelled as 14:30
    // UTC, which the UTC formatter prints as 14:30.
    const QDateTime local = when.toLocalTime();
    const QDateTime fields(local.date(), local.time(), Qt::UTC);
    icu::UnicodeString out;
    f->format(UDate(fields.toMSecsSinceEpoch()), out);
    return toQString(out);
}

} // namespace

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
    const QByteArray name = (locale.isEmpty() ? QLocale().name() : locale).toUtf8();
    const icu::Locale loc(name.constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(loc, status));
    // Each ICU step reports through the same status, which is checked before its result is used;
    // every failure ends in Qt's long date.
    if (U_FAILURE(status) || !generator) return QLocale(QString::fromUtf8(name)).toString(date, QLocale::LongFormat);
    const std::u16string sk = skeleton.toStdU16String();
    // The skeleton names the fields wanted, not their order: "MMMMd" gives "July 4" in American
    // English and "4 July" in British.
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(sk.data(), int32_t(sk.size())), status);
    if (U_FAILURE(status)) return QLocale(QString::fromUtf8(name)).toString(date, QLocale::LongFormat);
    icu::SimpleDateFormat formatter(pattern, loc, status);
    if (U_FAILURE(status)) return QLocale(QString::fromUtf8(name)).toString(date, QLocale::LongFormat);
    // Noon in UTC, formatted in UTC: the day cannot shift across a zone.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    // UDate counts milliseconds since the epoch, as Qt does, so no scaling is needed: noon on 2
    // January 1970 is 129600000.
    const UDate when = UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    formatter.format(when, out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace DayFormat
