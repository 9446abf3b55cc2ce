/*
 * Expands one recurrence rule into moments, up to the end of a window, without letting libical
 * step freely. A rule that can never match is dropped first; the rest go either to a walk split by
 * day, for Gregorian hourly, minutely and secondly rules with a timed DTSTART, or to a single
 * walk. Both do their arithmetic on wall time taken as plain seconds, and turn a result into a
 * moment only through the frame. Each call resets the stopped flag, and a walk sets it when a
 * budget cut it short, so it has to be read before the next call.
 */
#include "platform/files/RecurrenceWalk.h"

#include <QTime>

#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>

namespace {

// The library's fixed arrays end at ICAL_RECURRENCE_ARRAY_MAX unless full, so both the marker and
// the array's size end the loop.
template <size_t N> QList<int> values(const short (&list)[N]) {
    QList<int> out;
    for (size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) out << list[i];
    return out;
}

// An absent list is a factor of 1 in the products below, not 0: without BYMINUTE an hour still has
// one minute to offer.
qint64 count(const QList<int>& list) { return list.isEmpty() ? 1 : list.size(); }

// Exact up to the week. A month and a year are Gregorian averages (365.2425 days, and a twelfth of
// that), good enough to estimate steps but not to place a date.
qint64 unitSeconds(icalrecurrencetype_frequency freq) {
    switch (freq) {
    case ICAL_SECONDLY_RECURRENCE: return 1;
    case ICAL_MINUTELY_RECURRENCE: return 60;
    case ICAL_HOURLY_RECURRENCE: return 3600;
    case ICAL_DAILY_RECURRENCE: return 86400;
    case ICAL_WEEKLY_RECURRENCE: return 7 * 86400;
    case ICAL_MONTHLY_RECURRENCE: return 2629746;
    default: return 31556952;
    }
}

// Wall time as seconds, arithmetic only: the iterator steps through wall time the same way.
qint64 naive(icaltimetype t) {
    // QTime rejects a second of 60, so a leap second is taken as 59.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, std::min(t.second, 59)), Qt::UTC)
        .toSecsSinceEpoch();
}

// The inverse of naive(), in the zone and date-or-time form of `like`; a date keeps its hour,
// minute and second at zero.
icaltimetype fromNaive(qint64 seconds, const icaltimetype& like) {
    const QDateTime d = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    icaltimetype t = icaltime_null_time();
    t.year = d.date().year();
    t.month = d.date().month();
    t.day = d.date().day();
    t.zone = like.zone;
    t.is_date = like.is_date;
    if (!like.is_date) {
        t.hour = d.time().hour();
        t.minute = d.time().minute();
        t.second = d.time().second();
    }
    return t;
}

bool gregorian(const icalrecurrencetype& rule) { return !rule.rscale || strcasecmp(rule.rscale, "GREGORIAN") == 0; }

// Whether a date passes the rule's month, month-day, year-day and (when asked) weekday lists.
bool dateAllowed(const icalrecurrencetype& rule, const QDate& day, bool weekday) {
    const QList<int> months = values(rule.by_month);
    // A leap-month entry belongs to other calendars and matches no Gregorian month.
    if (!months.isEmpty() && std::none_of(months.begin(), months.end(), [&](int m) {
            return !icalrecurrencetype_month_is_leap(short(m)) &&
                   icalrecurrencetype_month_month(short(m)) == day.month();
        }))
        return false;
    // Negative entries count from the end: in a month of 31 days, -1 gives 31 + 1 - 1 = 31. An
    // empty list lets everything through.
    const auto matches = [](const QList<int>& list, int value, int length) {
        return list.isEmpty() || std::any_of(list.begin(), list.end(),
                                             [&](int v) { return v > 0 ? v == value : length + 1 + v == value; });
    };
    if (!matches(values(rule.by_month_day), day.day(), day.daysInMonth())) return false;
    if (!matches(values(rule.by_year_day), day.dayOfYear(), day.daysInYear())) return false;
    if (weekday) {
        const QList<int> days = values(rule.by_day);
        // Sunday is 1 to the library, 7 to Qt.
        const int wanted = day.dayOfWeek() % 7 + 1;
        // Only the weekday is compared; a position such as the 2 in 2MO is ignored.
        if (!days.isEmpty() && std::none_of(days.begin(), days.end(), [&](int d) {
                return int(icalrecurrencetype_day_day_of_week(short(d))) == wanted;
            }))
            return false;
    }
    return true;
}

// The most candidates one interval of the rule can hold, for judging BYSETPOS; 0 when unknown.
qint64 largestSet(const icalrecurrencetype& rule) {
    const qint64 seconds = count(values(rule.by_second));
    const qint64 minutes = count(values(rule.by_minute));
    const qint64 hours = count(values(rule.by_hour));
    const QList<int> days = values(rule.by_day);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: return 1;
    case ICAL_MINUTELY_RECURRENCE: return seconds;
    case ICAL_HOURLY_RECURRENCE: return minutes * seconds;
    case ICAL_DAILY_RECURRENCE: return hours * minutes * seconds;
    case ICAL_WEEKLY_RECURRENCE: {
        // Positions do not matter within a week, so 1MO and MO count once.
        QList<int> weekdays;
        for (int d : days) {
            const int w = int(icalrecurrencetype_day_day_of_week(short(d)));
            if (!weekdays.contains(w)) weekdays << w;
        }
        return count(weekdays) * hours * minutes * seconds;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        qint64 inMonth = 1;
        if (!values(rule.by_month_day).isEmpty()) {
            inMonth = values(rule.by_month_day).size();
        } else if (!days.isEmpty()) {
            // With a position a weekday falls at most once in a month, without one at most five
            // times: MO to FR gives 25, so a BYSETPOS of 26 can never match. Too high an estimate
            // only means a hopeless rule is walked after all.
            inMonth = 0;
            for (int d : days) inMonth += icalrecurrencetype_day_position(short(d)) != 0 ? 1 : 5;
        }
        return inMonth * hours * minutes * seconds;
    }
    default: return 0;
    }
}

} // namespace

// The copied rule still shares its rscale string with the caller's, so that string has to outlive
// this object.
RecurrenceWalk::RecurrenceWalk(const icalrecurrencetype& rule, icaltimetype dtstart, Frame frame, Budget budget)
    : m_rule(rule), m_dtstart(dtstart), m_frame(std::move(frame)), m_budget(budget) {}

bool RecurrenceWalk::neverMatches(const icalrecurrencetype& rule) {
    const auto someIn = [](const QList<int>& list, int low, int high) {
        return list.isEmpty() || std::any_of(list.begin(), list.end(), [&](int v) { return v >= low && v <= high; });
    };
    // One usable value is enough: BYSECOND=60 alone never matches, 0,60 does.
    if (!someIn(values(rule.by_second), 0, 59) || !someIn(values(rule.by_minute), 0, 59) ||
        !someIn(values(rule.by_hour), 0, 23))
        return true;
    if (gregorian(rule) && (!values(rule.by_month).isEmpty() || !values(rule.by_month_day).isEmpty() ||
                            !values(rule.by_year_day).isEmpty())) {
        // A common and a leap year hold every month, day and year-day combination there is; each
        // date falls on every weekday in some year, so the weekdays cannot rule one out.
        bool any = false;
        // BYMONTH=2 with BYMONTHDAY=30 fails on all 731 days, while 29 passes on 29 February 2024.
        for (QDate d(2023, 1, 1); !any && d.year() <= 2024; d = d.addDays(1)) any = dateAllowed(rule, d, false);
        if (!any) return true;
    }
    const QList<int> positions = values(rule.by_set_pos);
    const qint64 set = largestSet(rule);
    if (!positions.isEmpty() && set > 0 &&
        std::all_of(positions.begin(), positions.end(), [&](int p) { return p == 0 || std::abs(p) > set; }))
        return true;
    return false;
}

// The day walk filters with QDate, so rules in other calendars and date-only starts take the
// single walk instead.
bool RecurrenceWalk::subDaily() const {
    return (m_rule.freq == ICAL_SECONDLY_RECURRENCE || m_rule.freq == ICAL_MINUTELY_RECURRENCE ||
            m_rule.freq == ICAL_HOURLY_RECURRENCE) &&
           !m_dtstart.is_date && gregorian(m_rule);
}

bool RecurrenceWalk::dayAllowed(const QDate& day) const { return dateAllowed(m_rule, day, true); }

// Only relabels the value; the clock fields are not converted.
icaltimetype RecurrenceWalk::inFrame(icaltimetype t) const {
    t.zone = m_dtstart.zone;
    t.is_date = m_dtstart.is_date;
    return t;
}

QList<QDateTime> RecurrenceWalk::starts(const QDateTime& from, const QDateTime& to,
                                        const std::function<bool()>& outOfTime) {
    m_stopped = false;
    QList<QDateTime> out;
    if (neverMatches(m_rule)) return out;
    const QDateTime first = m_frame.moment(m_dtstart);
    if (!first.isValid() || first >= to) return out;
    if (subDaily())
        walkDays(from, to, outOfTime, out);
    else
        walkWhole(from, to, out);
    return out;
}

// Day by day over the days the rule's date filters let through, each day a walk of its own that
// starts on the rule's own step (INTERVAL counted from DTSTART) and ends with the day; with COUNT
// from the first day on, counting, without it from the window's first day.
void RecurrenceWalk::walkDays(const QDateTime& from, const QDateTime& to, const std::function<bool()>& outOfTime,
                              QList<QDateTime>& out) {
    // An INTERVAL below 1 counts as 1, since the unit is divided by below.
    const qint64 unit = unitSeconds(m_rule.freq) * std::max<short>(1, m_rule.interval);
    const qint64 origin = naive(m_dtstart);
    // UNTIL may be in another zone than DTSTART, often UTC, and naive() ignores zones; a day
    // covers any offset between them.
    const qint64 margin = 86400;
    // Half the maximum leaves room to add the margin without overflow. A date-only UNTIL includes
    // its whole day.
    const qint64 until =
        icaltime_is_null_time(m_rule.until) ? LLONG_MAX / 2 : naive(m_rule.until) + (m_rule.until.is_date ? 86399 : 0);
    const icaltimetype end = m_frame.wall(to);
    const qint64 toNaive = naive(end);
    const QDate lastDay(end.year, end.month, end.day);
    QDate day(m_dtstart.year, m_dtstart.month, m_dtstart.day);
    // With COUNT the days before the window cannot be skipped, because their starts use up the
    // count.
    if (m_rule.count == 0) {
        const icaltimetype begin = m_frame.wall(from);
        day = std::max(day, QDate(begin.year, begin.month, begin.day));
    }
    int counted = 0;
    qint64 steps = 0;
    for (; day.isValid() && day <= lastDay; day = day.addDays(1)) {
        if (m_rule.count > 0 && counted >= m_rule.count) return;
        if (out.size() >= m_budget.starts || outOfTime()) {
            m_stopped = true;
            return;
        }
        const qint64 dayStart = QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        if (dayStart > until + margin) return;
        if (!dayAllowed(day)) continue;
        const qint64 dayEnd = std::min(dayStart + 86399, toNaive);
        if (dayEnd < origin) continue;
        // The slot before the day's first too: a minute or hour that began the day before can
        // still give seconds or minutes inside this one.
        const qint64 k = dayStart > origin ? (dayStart - origin + unit - 1) / unit : 0;
        const qint64 begin = origin + std::max<qint64>(0, k - 1) * unit;
        if (begin > dayEnd) continue;
        // Steps add up over all days. Every second costs 86401 for a full later day, so the
        // default million runs out on the twelfth.
        steps += (dayEnd - begin) / unit + 1;
        if (steps > m_budget.steps) {
            m_stopped = true;
            return;
        }
        icalrecurrencetype sub = m_rule;
        // Each day has a fresh iterator that would start COUNT again, so `counted` keeps it across
        // days.
        sub.count = 0;
        // An UNTIL near this day stays, so that libical applies it exactly; the check against
        // dayEnd then ends the walk.
        if (until > dayEnd + margin) sub.until = fromNaive(dayEnd, m_dtstart);
        icalrecur_iterator* it = icalrecur_iterator_new(sub, fromNaive(begin, m_dtstart));
        if (!it) return;
        for (;;) {
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next)) break;
            const qint64 at = naive(next);
            if (at > dayEnd) break;
            // These belong to the day before, whose own walk gives them; keeping them would list
            // them twice.
            if (at < dayStart) continue;
            const QDateTime s = m_frame.moment(inFrame(next));
            if (!s.isValid() || s >= to) break;
            out << s;
            if ((m_rule.count > 0 && ++counted >= m_rule.count) || out.size() >= m_budget.starts) break;
        }
        icalrecur_iterator_free(it);
    }
}

// One walk, ending at the window's end; without COUNT it starts near the window, with COUNT from
// DTSTART and no further than the budget's steps.
void RecurrenceWalk::walkWhole(const QDateTime& from, const QDateTime& to, QList<QDateTime>& out) {
    icalrecurrencetype rule = m_rule;
    icaltimetype end = m_frame.wall(to);
    end = inFrame(end);
    if (end.is_date) end.hour = end.minute = end.second = 0;
    // The rule's own end stays unless it lies clearly beyond the window.
    if (icaltime_is_null_time(rule.until) || m_frame.moment(rule.until) > to.addDays(2)) rule.until = end;

    const QDateTime first = m_frame.moment(m_dtstart);
    // Jumping ahead would lose the starts that COUNT has to include.
    const bool jump = rule.count == 0 && first < from;
    bool clamped = false;
    if (!jump) {
        const qint64 unit = unitSeconds(rule.freq) * std::max<short>(1, rule.interval);
        if ((naive(rule.until) - naive(m_dtstart)) / unit > m_budget.steps) {
            // UNTIL is never null here, so the distance is defined. The walk is cut to the
            // budget's steps, and `clamped` remembers that this end is not the rule's own.
            rule.until = fromNaive(naive(m_dtstart) + m_budget.steps * unit, m_dtstart);
            clamped = true;
        }
    }
    icalrecur_iterator* it = icalrecur_iterator_new(rule, m_dtstart);
    if (!it) return;
    if (jump) {
        icaltimetype at = m_dtstart;
        const icaltimetype near = m_frame.wall(from);
        // Only the date moves to the window; the time of day stays DTSTART's.
        at.year = near.year;
        at.month = near.month;
        at.day = near.day;
        // When libical refuses the jump, a new iterator starts from DTSTART; the earlier starts
        // are then returned too and count against the budget.
        if (!icalrecur_iterator_set_start(it, at)) {
            icalrecur_iterator_free(it);
            it = icalrecur_iterator_new(rule, m_dtstart);
            if (!it) return;
        }
    }
    int produced = 0;
    bool ranOut = false;
    for (;;) {
        if (produced >= m_budget.starts) {
            m_stopped = true;
            break;
        }
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            ranOut = true;
            break;
        }
        const QDateTime s = m_frame.moment(inFrame(next));
        if (!s.isValid() || s >= to) break;
        out << s;
        ++produced;
    }
    icalrecur_iterator_free(it);
    // Running out at the shortened end means starts may be missing, unless COUNT was already met
    // and the rule is complete.
    if (clamped && ranOut && (rule.count == 0 || produced < rule.count)) m_stopped = true;
}
