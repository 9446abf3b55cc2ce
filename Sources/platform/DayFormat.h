#pragma once

#include <QDate>
#include <QString>

// Dates written in the arrangement of the user's locale, through ICU's pattern generator.
namespace DayFormat {

// The date by an ICU skeleton ("EEEEdMMM": full weekday, day, short month) in the locale
// ("en_GB", "de_DE"; empty for the process's locale): "Friday 19 Dec", "Friday, Dec 19".
QString format(const QDate& date, const QString& skeleton, const QString& locale = {});

} // namespace DayFormat
