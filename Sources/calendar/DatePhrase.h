#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Finds a date written in plain English in a short text: "today", "tomorrow", a weekday, "next"
// and a weekday, a month and a day ("Dec 24", "24 December 2027"), a time ("6pm", "6:30 pm",
// "18:30", "at 9"), or a day and a time next to each other in either order ("tomorrow at 6pm").
namespace DatePhrase {

struct Match {
    qsizetype start = 0;
    qsizetype length = 0;
    QDateTime date; // local time; midnight when no time was written
    bool hasTime = false;
};

// The first date phrase of the text, judged from `now` (local time). A weekday is the next such
// day after today; "next" and a weekday of this week moves it one week on; a month and day without
// a year is the next such date from today on; a time without a day is its next occurrence.
std::optional<Match> find(const QString& text, const QDateTime& now);

// The text with the match cut out and spaces and tabs trimmed at both ends.
QString without(const QString& text, const Match& match);

} // namespace DatePhrase
