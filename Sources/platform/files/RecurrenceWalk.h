#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

#include <libical/ical.h>

#include <functional>

// The starts one RRULE gives up to the end of a window, with the work bounded rather than the
// results: libical's iterator can step through every second for decades looking for a match, so
// a rule whose filters never match is recognised before any step, sub-daily rules are walked day
// by day only over the days their filters allow, and every walk stops at the window's end.
class RecurrenceWalk {
public:
    struct Budget {
        // Steps of the rule's own frequency the walks of one rule may cover.
        qint64 steps = 1'000'000;
        // Starts kept of one rule.
        int starts = 20000;
    };
    // Converts between the rule's wall time (the DTSTART's frame) and moments.
    struct Frame {
        std::function<QDateTime(icaltimetype)> moment;
        std::function<icaltimetype(const QDateTime&)> wall;
    };

    RecurrenceWalk(const icalrecurrencetype& rule, icaltimetype dtstart, Frame frame, Budget budget);

    // Whether no date or time can ever satisfy the rule's filters together (30 February, 31 April,
    // a BYSETPOS past every set, a second of 60).
    static bool neverMatches(const icalrecurrencetype& rule);

    // The starts from about `from` (earlier ones may come too) up to `to`, in the iterator's order.
    // `outOfTime` is asked between walks; when it answers true the walk stops.
    QList<QDateTime> starts(const QDateTime& from, const QDateTime& to, const std::function<bool()>& outOfTime);
    // Whether the last walk stopped on its budget before it reached the window's end.
    bool stopped() const { return m_stopped; }

private:
    bool subDaily() const;
    bool dayAllowed(const QDate& day) const;
    void walkDays(const QDateTime& from, const QDateTime& to, const std::function<bool()>& outOfTime,
                  QList<QDateTime>& out);
    void walkWhole(const QDateTime& from, const QDateTime& to, QList<QDateTime>& out);
    icaltimetype inFrame(icaltimetype t) const;

    icalrecurrencetype m_rule;
    icaltimetype m_dtstart;
    Frame m_frame;
    Budget m_budget;
    bool m_stopped = false;
};
