/*
 * Formats amounts and percentages by locale through ICU's C interface, with a fixed number of
 * decimals. Each call opens its own formatter, closed on return, and an empty locale means the
 * system's. When ICU fails or the number is not finite, a plain unlocalised text is returned
 * instead.
 */
#include "platform/base/MoneyFormat.h"

#include <QLocale>

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cmath>
#include <memory>

namespace MoneyFormat {

QString format(double value, const QString& currency, int decimals, const QString& locale) {
    const QByteArray name = (locale.isEmpty() ? QLocale::system().name() : locale).toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> fmt(
        unum_open(UNUM_CURRENCY, nullptr, 0, name.constData(), nullptr, &status), unum_close);
    // Only the length is checked: "eur" becomes "EUR", while an empty or longer code counts as US
    // dollars.
    const QString code = currency.size() == 3 ? currency.toUpper() : QStringLiteral("USD");
    // The fallback puts the code first: 12.5 with two decimals in euros gives "EUR 12.50".
    const auto plain = [&] { return code + u' ' + QString::number(value, 'f', decimals); };
    if (U_FAILURE(status) || !fmt) return plain();
    const std::u16string iso = code.toStdU16String();
    unum_setTextAttribute(fmt.get(), UNUM_CURRENCY_CODE, reinterpret_cast<const UChar*>(iso.c_str()), 3, &status);
    // Equal minimum and maximum pin the digits, so trailing zeros stay.
    unum_setAttribute(fmt.get(), UNUM_MIN_FRACTION_DIGITS, decimals);
    unum_setAttribute(fmt.get(), UNUM_MAX_FRACTION_DIGITS, decimals);
    if (U_FAILURE(status) || !std::isfinite(value)) return plain();
    UChar buffer[128];
    const int32_t length = unum_formatDouble(fmt.get(), value, buffer, 128, nullptr, &status);
    // A text that does not fit makes ICU report an overflow, so a cut-off amount is not returned.
    if (U_FAILURE(status) || length <= 0 || length > 128) return plain();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

QString percent(double fraction, int decimals, const QString& locale) {
    const QByteArray name = (locale.isEmpty() ? QLocale::system().name() : locale).toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> fmt(
        unum_open(UNUM_PERCENT, nullptr, 0, name.constData(), nullptr, &status), unum_close);
    // ICU's percent style multiplies by 100 itself, so only the fallback does it here: 0.256 with
    // one decimal gives "25.6%".
    const auto plain = [&] { return QString::number(fraction * 100, 'f', decimals) + u'%'; };
    if (U_FAILURE(status) || !fmt || !std::isfinite(fraction)) return plain();
    unum_setAttribute(fmt.get(), UNUM_MIN_FRACTION_DIGITS, decimals);
    unum_setAttribute(fmt.get(), UNUM_MAX_FRACTION_DIGITS, decimals);
    UChar buffer[128];
    const int32_t length = unum_formatDouble(fmt.get(), fraction, buffer, 128, nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length > 128) return plain();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

} // namespace MoneyFormat
