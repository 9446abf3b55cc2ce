#pragma once

#include <QDate>
#include <QString>

// Dates written in the arrangement of the user's locale, through ICU's pattern generator.
namespace DayFormat {

// The date by an ICU skeleton ("EEEEdMMM": full weekday, day, short month) in the locale
// ("en_GB", "de_DE"; empty for the process's locale): "Friday 19 Dec", "Friday, Dec 19".
QString format(const QDate& date, const QString& skeleton, const QString& locale = {});
// The locale's short time ("9:30 AM", "09:30").
QString shortTime(const QDateTime& when, const QString& locale = {});
// The locale's abbreviated date ("Dec 18, 2026"), and with the short time after it.
QString mediumDate(const QDateTime& when, const QString& locale = {});
QString mediumDateShortTime(const QDateTime& when, const QString& locale = {});

// How long ago or ahead `when` is from `now`, in the largest whole unit and full unit names, with
// the locale's word for it where it has one: "yesterday", "2 hours ago", "in 3 minutes", "now".
QString relative(const QDateTime& when, const QDateTime& now, const QString& locale = {});

} // namespace DayFormat
