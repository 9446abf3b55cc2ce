// The calendar files' module: parsing, expanding and editing iCalendar text over libical behind
// CalendarFilesTable. Built as a shared library of its own; the files themselves are read, stamped
// and written by CalendarStore in the program.
#include "platform/files/CalendarFilesModule.h"
#include "platform/base/EngineModule.h"
#include "platform/files/RecurrenceWalk.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <functional>

using namespace CalendarStore;

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The property's value as text, for any property name (known, X- or unknown to the library).
std::optional<QString> propertyText(icalcomponent* c, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
        if (qstrcmp(icalproperty_get_property_name(p), name) == 0) return text(icalproperty_get_value_as_string(p));
    }
    return std::nullopt;
}

// A time of the file as a moment: DATE values at local midnight, UTC as UTC, TZID through the
// file's VTIMEZONE or the system's zones, floating times as local wall time.
QDateTime toQt(icaltimetype t, const QByteArray& tzid = {}) {
    if (icaltime_is_null_time(t)) return {};
    const QDate date(t.year, t.month, t.day);
    if (t.is_date) return QDateTime(date, QTime(0, 0));
    const QTime time(t.hour, t.minute, t.second);
    if (icaltime_is_utc(t)) return QDateTime(date, time, Qt::UTC);
    if (t.zone) return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, t.zone));
    if (!tzid.isEmpty()) {
        const QTimeZone zone(tzid);
        if (zone.isValid()) return QDateTime(date, time, zone);
    }
    return QDateTime(date, time);
}

QByteArray tzidOf(icalproperty* p) {
    icalparameter* param = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    return param ? QByteArray(icalparameter_get_tzid(param)) : QByteArray();
}

icaltimetype timeOf(icalcomponent* c, icalproperty* p) {
    return p ? icalproperty_get_datetime_with_component(p, c) : icaltime_null_time();
}

bool completedTodo(icalcomponent* c) {
    return icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED ||
           icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY);
}

// A VCALENDAR parsed without errors; an unreadable or broken file gives none.
Component parse(const QByteArray& data, bool* clean) {
    *clean = false;
    if (data.trimmed().isEmpty()) return Component(nullptr, icalcomponent_free);
    Component root(icalparser_parse_string(data.constData()), icalcomponent_free);
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return Component(nullptr, icalcomponent_free);
    *clean = icalcomponent_count_errors(root.get()) == 0;
    return root;
}

// A zone's observances change once a year. The library expands a zone's rules from their first
// onset to years ahead, so a rule that changes every second or minute, or one that can never
// match, would hold it for hours; such a zone is dropped and its TZID read as the system's.
bool sensibleZone(icalcomponent* zone) {
    for (icalcomponent* c = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            if (r.freq != ICAL_YEARLY_RECURRENCE || r.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX ||
                r.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX ||
                RecurrenceWalk::neverMatches(r))
                return false;
        }
    }
    return true;
}

void dropCostlyZones(icalcomponent* root) {
    QList<icalcomponent*> costly;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT))
        if (!sensibleZone(c)) costly << c;
    for (icalcomponent* c : costly) {
        icalcomponent_remove_component(root, c);
        icalcomponent_free(c);
    }
}

// The wall time of a moment in the frame a DTSTART is written in.
icaltimetype wallOf(const QDateTime& moment, const icaltimetype& like, const QByteArray& tzid) {
    icaltimetype t = icaltime_null_time();
    if (like.zone) {
        t = icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0, const_cast<icaltimezone*>(like.zone));
    } else {
        const QTimeZone zone(tzid);
        const QDateTime w = !tzid.isEmpty() && zone.isValid() ? moment.toTimeZone(zone) : moment.toLocalTime();
        t.year = w.date().year();
        t.month = w.date().month();
        t.day = w.date().day();
        t.hour = w.time().hour();
        t.minute = w.time().minute();
        t.second = w.time().second();
    }
    t.zone = like.zone;
    t.is_date = like.is_date;
    if (like.is_date) t.hour = t.minute = t.second = 0;
    return t;
}

bool overlaps(const QDateTime& s, const QDateTime& e, const QDateTime& from, const QDateTime& to) {
    return s < to && (e > from || (e == s && s >= from));
}

CalendarFilesTable::Parsed parseCalendar(const QByteArray& data) {
    CalendarFilesTable::Parsed out;
    Component root = parse(data, &out.clean);
    if (!root) return out;
    dropCostlyZones(root.get());
    out.name = propertyText(root.get(), "X-WR-CALNAME").value_or(QString());
    out.color = propertyText(root.get(), "COLOR");
    out.appleColor = propertyText(root.get(), "X-APPLE-CALENDAR-COLOR");
    out.hasEvents = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
    out.hasTodos = icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT);
    out.root = root.release();
    return out;
}

void release(void* root) { icalcomponent_free(static_cast<icalcomponent*>(root)); }

bool expand(void* calendar, const QString& calendarId, const QDateTime& from, const QDateTime& to, const Budget& budget,
            QList<Occurrence>& out) {
    auto* root = static_cast<icalcomponent*>(calendar);
    const RecurrenceWalk::Budget walkBudget{budget.stepsPerRule, budget.startsPerRule};
    QElapsedTimer spent;
    spent.start();
    bool stopped = false;
    const auto outOfTime = [&] { return spent.nsecsElapsed() >= budget.nsPerFile; };

    // Instances moved or changed on their own: UID → the original starts they replace.
    QHash<QString, QList<QDateTime>> moved;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (rid) moved[text(icalcomponent_get_uid(c))] << toQt(timeOf(c, rid), tzidOf(rid));
    }

    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (outOfTime()) {
            stopped = true;
            break;
        }
        icalproperty* startProp = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (!startProp) continue;
        const icaltimetype dtstart = timeOf(c, startProp);
        // A single event days away from the window is passed over on its written dates alone:
        // local times are dear to compute, and most of a calendar lies outside the week.
        const bool repeats = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                             icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
        if (!repeats && !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            const QDate written(dtstart.year, dtstart.month, dtstart.day);
            QDate last = written;
            if (icalproperty* endProp = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
                const icaltimetype e = icalproperty_get_dtend(endProp);
                last = QDate(e.year, e.month, e.day);
            } else if (icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
                last = written.addDays(icaldurationtype_as_int(icalcomponent_get_duration(c)) / 86400 + 1);
            }
            if (written.isValid() && last.isValid() &&
                (written > to.date().addDays(2) || last < from.date().addDays(-2)))
                continue;
        }
        const QByteArray startZone = tzidOf(startProp);
        const QDateTime start = toQt(dtstart, startZone);
        if (!start.isValid()) continue;
        const bool allDay = dtstart.is_date;

        qint64 length = allDay ? 86400 : 0;
        if (icalproperty* endProp = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
            const QDateTime end = toQt(timeOf(c, endProp), tzidOf(endProp));
            if (end.isValid()) length = std::max<qint64>(0, start.secsTo(end));
        } else if (icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            length = std::max(0, icaldurationtype_as_int(icalcomponent_get_duration(c)));
        }

        Occurrence base;
        base.uid = text(icalcomponent_get_uid(c));
        base.calendarId = calendarId;
        base.title = text(icalcomponent_get_summary(c));
        base.allDay = allDay;
        if (icalproperty* url = icalcomponent_get_first_property(c, ICAL_URL_PROPERTY))
            base.url = text(icalproperty_get_value_as_string(url));
        if (icalcomponent_get_first_property(c, ICAL_LOCATION_PROPERTY))
            base.location = text(icalcomponent_get_location(c));
        if (icalcomponent_get_first_property(c, ICAL_DESCRIPTION_PROPERTY))
            base.notes = text(icalcomponent_get_description(c));

        // Whole days are measured on the calendar, so a day across a clock change stays a day.
        const auto endOf = [&](const QDateTime& s) {
            return allDay ? s.addDays(std::max<qint64>(1, length / 86400)) : s.addSecs(length);
        };
        const auto add = [&](const QDateTime& s) {
            const QDateTime e = endOf(s);
            if (!overlaps(s, e, from, to)) return;
            Occurrence o = base;
            o.start = s;
            o.end = e;
            out << o;
        };

        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            add(start);
            continue;
        }

        QList<QDateTime> excluded = moved.value(base.uid);
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
            excluded << toQt(timeOf(c, p), tzidOf(p));
        const auto isExcluded = [&](const QDateTime& s) {
            for (const QDateTime& x : excluded)
                if (x == s || (allDay && x.date() == s.date())) return true;
            return false;
        };

        QList<QDateTime> starts;
        icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        if (!rule) starts << start;
        // Far enough back that an occurrence begun before the window and still running is met.
        const QDateTime lead = from.addSecs(-std::max<qint64>(length, 86400) - 86400);
        const RecurrenceWalk::Frame frame{[&](icaltimetype t) { return toQt(t, startZone); },
                                          [&](const QDateTime& moment) { return wallOf(moment, dtstart, startZone); }};
        for (; rule; rule = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            RecurrenceWalk walk(icalproperty_get_rrule(rule), dtstart, frame, walkBudget);
            starts << walk.starts(lead, to, outOfTime);
            stopped = stopped || walk.stopped();
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
            if (!t.zone && !icaltime_is_utc(t)) t.zone = dtstart.zone;
            const QDateTime s = toQt(t, tzidOf(p).isEmpty() ? startZone : tzidOf(p));
            if (s.isValid()) starts << s;
        }
        std::stable_sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (const QDateTime& s : starts)
            if (!isExcluded(s)) add(s);
    }
    return stopped;
}

QList<Todo> todos(void* calendar, const QString& calendarId) {
    auto* root = static_cast<icalcomponent*>(calendar);
    QList<Todo> out;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        Todo t;
        t.uid = text(icalcomponent_get_uid(c));
        t.calendarId = calendarId;
        t.title = text(icalcomponent_get_summary(c));
        if (icalproperty* due = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY)) {
            const icaltimetype when = timeOf(c, due);
            const QDateTime d = toQt(when, tzidOf(due));
            if (d.isValid()) {
                t.due = d;
                t.dueHasTime = !when.is_date;
            }
        }
        t.hasAlarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT);
        t.completed = completedTodo(c);
        out << t;
    }
    return out;
}

icaltimetype floatingTime(const QDateTime& local, bool withTime) {
    icaltimetype t = icaltime_null_time();
    const QDateTime l = local.toLocalTime();
    t.year = l.date().year();
    t.month = l.date().month();
    t.day = l.date().day();
    t.is_date = withTime ? 0 : 1;
    if (withTime) {
        t.hour = l.time().hour();
        t.minute = l.time().minute();
        t.second = 0;
    }
    return t;
}

icaltimetype utcTime(const QDateTime& when) {
    const QByteArray s = when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    return icaltime_from_string(s.constData());
}

icalcomponent* newTodo(const NewTodo& todo) {
    icalcomponent* c = icalcomponent_new(ICAL_VTODO_COMPONENT);
    const QDateTime stamp = QDateTime::currentDateTimeUtc();
    icalcomponent_set_uid(c, todo.uid.toUtf8().constData());
    icalcomponent_set_dtstamp(c, utcTime(stamp));
    icalcomponent_add_property(c, icalproperty_new_created(utcTime(stamp)));
    icalcomponent_set_summary(c, todo.title.toUtf8().constData());
    icalcomponent_set_status(c, ICAL_STATUS_NEEDSACTION);
    if (todo.due) {
        icalcomponent_add_property(c, icalproperty_new_due(floatingTime(*todo.due, todo.dueHasTime)));
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(todo.title.toUtf8().constData()));
        icaltriggertype trigger{};
        trigger.time = utcTime(*todo.due);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(c, alarm);
    }
    return c;
}

// Parses the file's text (or starts a new calendar titled `title` when there is none), lets
// `change` edit it and gives back the whole new text, unless it did not parse cleanly.
CalendarFilesTable::Edit rewrite(const QByteArray* existing, const QString& title,
                                 const std::function<WriteResult(icalcomponent*)>& change) {
    Component root(nullptr, icalcomponent_free);
    if (!existing) {
        root.reset(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(root.get(), icalproperty_new_prodid("-//Lumbra//Reminders//EN"));
        icalproperty* name = icalproperty_new_x(title.toUtf8().constData());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(root.get(), name);
    } else {
        bool clean = false;
        root = parse(*existing, &clean);
        if (!root || !clean) return {WriteResult::Unparsable, {}};
    }
    const WriteResult changed = change(root.get());
    if (changed != WriteResult::Saved) return {changed, {}};

    char* out = icalcomponent_as_ical_string_r(root.get());
    if (!out) return {WriteResult::Failed, {}};
    const QByteArray bytes(out);
    free(out);
    return {WriteResult::Saved, bytes};
}

CalendarFilesTable::Edit addTodo(const QByteArray* existing, const QString& title, const NewTodo& todo) {
    return rewrite(existing, title, [&](icalcomponent* root) {
        icalcomponent_add_component(root, newTodo(todo));
        return WriteResult::Saved;
    });
}

CalendarFilesTable::Edit completeTodo(const QByteArray& existing, const QString& uid, const QDateTime& when) {
    return rewrite(&existing, QString(), [&](icalcomponent* root) {
        const QByteArray id = uid.toUtf8();
        bool found = false;
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
            if (qstrcmp(icalcomponent_get_uid(c), id.constData()) != 0) continue;
            found = true;
            icalcomponent_set_status(c, ICAL_STATUS_COMPLETED);
            while (icalproperty* p = icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY)) {
                icalcomponent_remove_property(c, p);
                icalproperty_free(p);
            }
            icalcomponent_add_property(c, icalproperty_new_completed(utcTime(when)));
            while (icalproperty* p = icalcomponent_get_first_property(c, ICAL_PERCENTCOMPLETE_PROPERTY)) {
                icalcomponent_remove_property(c, p);
                icalproperty_free(p);
            }
            icalcomponent_add_property(c, icalproperty_new_percentcomplete(100));
        }
        return found ? WriteResult::Saved : WriteResult::Missing;
    });
}

QByteArray todoText(const NewTodo& todo) {
    const Component c(newTodo(todo), icalcomponent_free);
    char* text = icalcomponent_as_ical_string_r(c.get());
    const QByteArray out(text ? text : "");
    free(text);
    return out;
}

const CalendarFilesTable kTable{&parseCalendar, &release, &expand, &todos, &addTodo, &completeTodo, &todoText};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == CalendarFilesTable::kVersion ? &kTable : nullptr; }
