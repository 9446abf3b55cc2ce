#pragma once

#include <QString>

// Amounts of money and percentages as the locale writes them (ICU's currency and percent styles):
// "$9.500", "€20.00", "1.23%".
namespace MoneyFormat {
// `currency` is an ISO 4217 code; `locale` an ICU or POSIX locale name ("en_US"), empty for the
// system's. Exactly `decimals` digits after the separator.
QString format(double value, const QString& currency, int decimals, const QString& locale = QString());
// A fraction as the locale writes a percentage (0.0123 → "1.23%"), exactly `decimals` decimals.
QString percent(double fraction, int decimals, const QString& locale = QString());
} // namespace MoneyFormat
