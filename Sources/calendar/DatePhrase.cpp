/*
 * Finds the first English date phrase in a text with regular expressions and turns it into a local
 * date and time. find() takes the earliest day and the earliest time, starts from whichever stands
 * first, then looks behind it for the other kind and joins the two only if adjacent() accepts the
 * gap. Positions are offsets into the full text throughout, so without() must be given the same
 * string that was searched.
 */
#include "calendar/DatePhrase.h"

#include <QRegularExpression>

#include <algorithm>

namespace DatePhrase {

namespace {

// Monday comes first, so an index plus one is the number QDate::dayOfWeek() uses.
const QStringList& weekdays() {
    static const QStringList names{"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    return names;
}

// Three letters decide, so "Sep", "sept" and "September" all give 9. An unknown word gives 0,
// which makes the QDate built from it invalid.
int monthNumber(const QString& word) {
    static const QStringList months{"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString w = word.toLower();
    for (int i = 0; i < months.size(); ++i)
        if (w.startsWith(months[i])) return i + 1;
    return 0;
}

// With Unicode properties an accented letter counts as part of a word, so "\b" does not see a word
// edge beside it.
constexpr auto kOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// The outer bracket is the one capturing group; the inner ones must stay non-capturing, or the
// group numbers passed to dated() shift.
const QString& monthWords() {
    static const QString words = QStringLiteral(
        "(jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|"
        "oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)");
    return words;
}

// One part of a phrase: a day or a time, where it stands in the text.
struct Part {
    qsizetype start = -1;
    qsizetype end = -1;
    QDate date;
    QTime time;
    bool valid() const { return start >= 0; }
};

// Always 1 to 7 days ahead. From a Wednesday (3), Monday (1) is (1 - 3 + 7) % 7 = 5 days off;
// Wednesday itself gives 0 and becomes 7.
QDate nextWeekday(const QDate& today, int weekday) {
    int ahead = (weekday - today.dayOfWeek() + 7) % 7;
    if (ahead == 0) ahead = 7;
    return today.addDays(ahead);
}

// The earliest day part at or after `from`.
Part findDay(const QString& text, qsizetype from, const QDate& today) {
    static const QRegularExpression relative(
        QStringLiteral(
            "\\b(?:(today)|(tomorrow)|(next\\s+)?(monday|tuesday|wednesday|thursday|friday|saturday|sunday))\\b"),
        kOptions);
    static const QRegularExpression monthDay(
        QStringLiteral("\\b") + monthWords() +
            QStringLiteral("\\.?\\s+(\\d{1,2})(?:st|nd|rd|th)?(?:,?\\s+(\\d{4}))?\\b"),
        kOptions);
    static const QRegularExpression dayMonth(QStringLiteral("\\b(\\d{1,2})(?:st|nd|rd|th)?\\s+(?:of\\s+)?") +
                                                 monthWords() + QStringLiteral("\\b\\.?(?:,?\\s+(\\d{4})\\b)?"),
                                             kOptions);

    Part best;
    // The part that starts first wins, whichever pattern found it.
    const auto consider = [&](const Part& p) {
        if (p.valid() && p.date.isValid() && (!best.valid() || p.start < best.start)) best = p;
    };
    // One match is enough here, since each of these words gives a valid date.
    for (auto it = relative.globalMatch(text, from); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        Part p{m.capturedStart(), m.capturedEnd(), {}, {}};
        if (m.capturedLength(1))
            p.date = today;
        else if (m.capturedLength(2))
            p.date = today.addDays(1);
        else {
            const int weekday = int(weekdays().indexOf(m.captured(4).toLower())) + 1;
            p.date = nextWeekday(today, weekday);
            // "next Friday" said early in the week is the Friday of the week after.
            const bool thisWeek = today.daysTo(p.date) <= 7 - today.dayOfWeek();
            // On a Wednesday, Friday is 2 days off and 2 <= 7 - 3, so "next Friday" is 9 days off.
            // Monday is 5 days off, already in the following week, so "next Monday" stays there.
            if (m.capturedLength(3) && thisWeek) p.date = p.date.addDays(7);
        }
        consider(p);
        break;
    }
    // Numbers can name a day that does not exist, such as "Feb 31"; those matches are passed over
    // until one gives a real date.
    const auto dated = [&](const QRegularExpression& re, int monthGroup, int dayGroup, int yearGroup) {
        for (auto it = re.globalMatch(text, from); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int month = monthNumber(m.captured(monthGroup));
            const int day = m.captured(dayGroup).toInt();
            Part p{m.capturedStart(), m.capturedEnd(), {}, {}};
            if (m.capturedLength(yearGroup)) {
                p.date = QDate(m.captured(yearGroup).toInt(), month, day);
            } else {
                p.date = QDate(today.year(), month, day);
                // On 20 December, "Dec 24" stays in this year and "Jan 5" moves to the next;
                // today's own date is kept. The result can turn invalid again for 29 February,
                // hence the check below.
                if (p.date.isValid() && p.date < today) p.date = QDate(today.year() + 1, month, day);
            }
            if (p.date.isValid()) {
                consider(p);
                return;
            }
        }
    };
    // Both orders can match the same words: "5 June 7" reads as 5 June, because that match starts
    // before "June 7".
    dated(monthDay, 1, 2, 3);
    dated(dayMonth, 2, 1, 3);
    return best;
}

// The earliest time part at or after `from`.
Part findTime(const QString& text, qsizetype from) {
    static const QRegularExpression clock12(
        QStringLiteral("\\b(?:at\\s+)?(\\d{1,2})(?::([0-5]\\d))?\\s*([ap])\\.?m\\b\\.?"), kOptions);
    static const QRegularExpression clock24(QStringLiteral("\\b(?:at\\s+)?([01]?\\d|2[0-3]):([0-5]\\d)\\b"), kOptions);
    static const QRegularExpression atHour(QStringLiteral("\\bat\\s+([01]?\\d|2[0-3])\\b(?!:)"), kOptions);

    Part best;
    const auto consider = [&](const Part& p) {
        // On an equal start the part found earlier is kept, so the order of the three searches
        // below matters.
        if (p.time.isValid() && (!best.valid() || p.start < best.start)) best = p;
    };
    for (auto it = clock12.globalMatch(text, from); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int hour = m.captured(1).toInt();
        // An hour such as 13 with "pm" is no time; the search goes on behind it.
        if (hour < 1 || hour > 12) continue;
        const bool pm = m.captured(3).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
        // 12am becomes 0, 12pm stays 12 and 6pm becomes 18.
        const int h = hour % 12 + (pm ? 12 : 0);
        consider({m.capturedStart(), m.capturedEnd(), {}, QTime(h, m.captured(2).toInt())});
        break;
    }
    // Must follow the 12-hour search: "6:30 pm" matches both at the same place, and the tie has to
    // keep 18:30 rather than 6:30. The same goes for "at 6 pm" and the bare hour below.
    for (auto it = clock24.globalMatch(text, from); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        consider({m.capturedStart(), m.capturedEnd(), {}, QTime(m.captured(1).toInt(), m.captured(2).toInt())});
        break;
    }
    for (auto it = atHour.globalMatch(text, from); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        consider({m.capturedStart(), m.capturedEnd(), {}, QTime(m.captured(1).toInt(), 0)});
        break;
    }
    return best;
}

// Only spaces (and a joining "at" or "on") between the two parts.
bool adjacent(const QString& text, qsizetype end, qsizetype start) {
    if (start < end) return false;
    static const QRegularExpression joint(QStringLiteral("^\\s*(?:(?:at|on)\\s+)?$"), kOptions);
    // The gap needs at least one character. "tomorrow at 6pm" leaves a single space, as "at"
    // belongs to the time; "6pm on Friday" leaves " on ". A comma between the parts keeps them
    // apart.
    return joint.match(text.mid(end, start - end)).hasMatch() && start - end > 0;
}

} // namespace

std::optional<Match> find(const QString& text, const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    const Part day = findDay(text, 0, today);
    const Part time = findTime(text, 0);
    if (!day.valid() && !time.valid()) return std::nullopt;

    Match m;
    if (day.valid() && (!time.valid() || day.start < time.start)) {
        m.start = day.start;
        qsizetype end = day.end;
        QTime at;
        // Searched again from the day's end, so the digits of the day itself are not read as a
        // time.
        const Part after = findTime(text, day.end);
        if (after.valid() && adjacent(text, day.end, after.start)) {
            at = after.time;
            end = after.end;
        }
        m.length = end - m.start;
        m.hasTime = at.isValid();
        // A written midnight and no time at all give the same date here; only hasTime tells them
        // apart.
        m.date = QDateTime(day.date, m.hasTime ? at : QTime(0, 0));
        return m;
    }
    m.start = time.start;
    qsizetype end = time.end;
    m.hasTime = true;
    const Part after = findDay(text, time.end, today);
    if (after.valid() && adjacent(text, time.end, after.start)) {
        end = after.end;
        m.date = QDateTime(after.date, time.time);
    } else {
        m.date = QDateTime(today, time.time);
        // At 19:00, "6pm" means tomorrow at 18:00, and a time equal to now also moves on.
        // addDays() keeps the clock time where adding 24 hours would shift it across a clock
        // change.
        if (m.date <= local) m.date = m.date.addDays(1);
    }
    m.length = end - m.start;
    return m;
}

// Only the ends are trimmed: "Call tomorrow Anna" without "tomorrow" keeps both inner spaces.
QString without(const QString& text, const Match& match) {
    QString rest = text;
    rest.remove(match.start, match.length);
    qsizetype a = 0, b = rest.size();
    const auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
    while (a < b && blank(rest[a])) ++a;
    while (b > a && blank(rest[b - 1])) --b;
    return rest.mid(a, b - a);
}

} // namespace DatePhrase
