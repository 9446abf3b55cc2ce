#pragma once

#include <QString>

// Amounts of money as the locale writes them (ICU's currency style): "$9.500", "€20.00".
namespace MoneyFormat {
// `currency` is an ISO 4217 code; `locale` an ICU or POSIX locale name ("en_US"), empty for the
// system's. Exactly `decimals` digits after the separator.
QString format(double value, const QString& currency, int decimals, const QString& locale = QString());
} // namespace MoneyFormat
