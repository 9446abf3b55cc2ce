#include "platform/DayFormat.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace DayFormat {

QString format(const QDate& date, const QString& skeleton, const QString& locale) {
    if (!date.isValid()) return {};
    const QByteArray name = (locale.isEmpty() ? QLocale().name() : locale).toUtf8();
    const icu::Locale loc(name.constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(loc, status));
    if (U_FAILURE(status) || !generator) return QLocale(QString::fromUtf8(name)).toString(date, QLocale::LongFormat);
    const std::u16string sk = skeleton.toStdU16String();
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(sk.data(), int32_t(sk.size())), status);
    if (U_FAILURE(status)) return QLocale(QString::fromUtf8(name)).toString(date, QLocale::LongFormat);
    icu::SimpleDateFormat formatter(pattern, loc, status);
    if (U_FAILURE(status)) return QLocale(QString::fromUtf8(name)).toString(date, QLocale::LongFormat);
    // Noon in UTC, formatted in UTC: the day cannot shift across a zone.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const UDate when = UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    formatter.format(when, out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace DayFormat
