#include "calendar/Agenda.h"

#include "calendar/DatePhrase.h"
#include "calendar/LinkFinder.h"
#include "core/IslandActivities.h"
#include "core/Links.h"
#include "core/NotchModel.h"
#include "platform/base/DayFormat.h"
#include "platform/base/PermissionProbe.h"
#include "platform/base/SerialRefresh.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"

#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kWeek = 604800;
const QString kDefaultList = QStringLiteral("Reminders.ics");

QSet<QString> hiddenCalendars() {
    // Pieces are not trimmed: " Work.ics" names no calendar.
    const QStringList pieces = Defaults::shared().stringOr(QStringLiteral("calendar.hidden"), {}).split(',');
    QSet<QString> out;
    for (const QString& p : pieces)
        if (!p.isEmpty()) out.insert(p);
    return out;
}

bool setting(const QString& key, bool fallback) {
    const Defaults& d = Defaults::shared();
    return d.contains(key) ? d.boolValue(key) : fallback;
}

double leadMinutes() {
    const Defaults& d = Defaults::shared();
    return d.contains(QStringLiteral("calendar.leadTime")) ? d.doubleValue(QStringLiteral("calendar.leadTime")) : 10;
}

bool blank(QChar c) { return c == ' ' || c == '\t'; }

QString trimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return s.mid(a, b - a);
}

} // namespace

QString Agenda::Event::key() const { return id + QLatin1Char('@') + QString::number(start.toMSecsSinceEpoch()); }

Agenda& Agenda::shared() {
    static Agenda* instance = new Agenda(PermissionProbe::calendarsFolder(), DesktopCalendars::create());
    return *instance;
}

namespace {

QList<CalendarStore::Source> sourcesOf(const DesktopCalendars::Reading& reading) {
    QList<CalendarStore::Source> out;
    for (const DesktopCalendars::List& l : reading.lists)
        out << CalendarStore::Source{l.id, l.title, l.color, l.components};
    return out;
}

} // namespace

// The window the worker expands and the desktop's lists as last read, set on the main thread
// before each read.
struct Agenda::Window {
    QMutex lock;
    QDateTime from;
    QDateTime to;
    QList<CalendarStore::Source> desktop;
};

Agenda::Agenda(const QString& folder, QObject* parent) : Agenda(folder, std::make_unique<DesktopCalendars>(), parent) {}

Agenda::Agenda(const QString& folder, std::unique_ptr<DesktopCalendars> desktop, QObject* parent)
    : QObject(parent), m_folder(folder), m_window(std::make_shared<Window>()), m_desktop(std::move(desktop)) {
    m_read = std::make_unique<SerialRefresh<Read>>(
        this,
        [folder, window = m_window] {
            QDateTime from, to;
            QList<CalendarStore::Source> desktop;
            {
                QMutexLocker locked(&window->lock);
                from = window->from;
                to = window->to;
                desktop = window->desktop;
            }
            Read read{CalendarStore::read(folder), CalendarStore::fromSources(desktop)};
            if (from.isValid()) {
                read.files->occurrences(from, to, {});
                read.desktop->occurrences(from, to, {});
            }
            return read;
        },
        [this](const Read& read) { delivered(read); });
    connect(m_desktop.get(), &DesktopCalendars::changed, this, &Agenda::reread);
    openLink = [](const QUrl& url) { Links::open(url.toString()); };
    tellFailure = [](const QString& text) {
        NotchModel::shared().flash(
            HUD::message(QStringLiteral("exclamationmark.triangle.fill"), text, Look::named(NamedColor::Orange)));
    };
}

Agenda::~Agenda() = default;

void Agenda::setEvents(const QList<Event>& events) {
    m_events = events;
    emit changed();
}

void Agenda::setReminders(const QList<Reminder>& reminders) {
    m_reminders = reminders;
    emit changed();
}

void Agenda::setAccess(bool calendars, bool reminders) {
    if (m_calendarAccess == calendars && m_remindersAccess == reminders) return;
    m_calendarAccess = calendars;
    m_remindersAccess = reminders;
    emit changed();
}

void Agenda::setUpcoming(const std::optional<Event>& event) {
    if (m_upcoming == event) return;
    m_upcoming = event;
    emit upcomingChanged();
}

std::optional<Agenda::Event> Agenda::next() const {
    const QDateTime t = now();
    for (const Event& e : m_events)
        if (!e.allDay && e.end > t) return e;
    return std::nullopt;
}

std::optional<Agenda::Event> Agenda::computeUpcoming() const {
    if (!setting(QStringLiteral("calendar.enabled"), true)) return std::nullopt;
    const std::optional<Event> n = next();
    if (!n) return std::nullopt;
    const double minutes = now().msecsTo(n->start) / 60000.0;
    const double lead = leadMinutes();
    if (minutes > -1 && minutes <= lead) return n;
    return std::nullopt;
}

// Again at the next moment the answer can change: the lead time before the start, a minute after
// it, or the end that hands over to the following event.
void Agenda::refreshUpcoming() {
    setUpcoming(computeUpcoming());
    if (m_turn) m_turn->cancel();
    m_turn.reset();
    if (m_minute) m_minute->cancel();
    m_minute.reset();
    // The pill counts whole minutes to the start: it is drawn again each time that number drops.
    if (m_upcoming) {
        const qint64 ms = now().msecsTo(m_upcoming->start);
        if (ms > 0) {
            const qint64 step = ms % 60000 == 0 ? 60000 : ms % 60000;
            m_minute = Clock::current().after(step / 1000.0, this, [this] {
                emit upcomingChanged();
                refreshUpcoming();
            });
        }
    }
    const std::optional<Event> n = next();
    if (!n) return;
    const QDateTime t = now();
    const double lead = leadMinutes();
    QList<QDateTime> turns{n->start.addMSecs(qint64(-lead * 60000)), n->start.addSecs(60), n->end};
    std::optional<QDateTime> soonest;
    for (const QDateTime& d : turns)
        if (d > t && (!soonest || d < *soonest)) soonest = d;
    if (!soonest) return;
    // A timer that fires early finds the same boundary ahead and waits for the rest.
    m_turn = Clock::current().after(t.msecsTo(*soonest) / 1000.0, this, [this] { refreshUpcoming(); });
}

// The calendars can be read when the folder can or the desktop's store answers.
void Agenda::refreshAccess() {
    const bool readable = CalendarStore::readable(m_folder) || m_desktop->reading().answered;
    const bool appeared = readable && !m_calendarAccess && m_watch;
    setAccess(readable, readable);
    // A folder made after the start brings its files with it, and no change was reported for them.
    if (appeared) reread();
}

void Agenda::start() {
    if (setting(QStringLiteral("calendar.enabled"), true) || setting(QStringLiteral("tab.calendar"), true) ||
        setting(QStringLiteral("tab.reminders"), true)) {
        if (!QDir(m_folder).exists()) CalendarStore::create(m_folder);
    }
    m_desktop->start();
    refreshAccess();
    if (!m_watch) {
        m_watch = new CalendarStore::Watch(m_folder, this);
        connect(m_watch, &CalendarStore::Watch::changed, this, &Agenda::reread);
    }
    reread();
}

std::pair<QDateTime, QDateTime> Agenda::window() const {
    const QDateTime t = now();
    return {QDateTime(t.toLocalTime().date(), QTime(0, 0)), t.addSecs(kWeek)};
}

void Agenda::reread() {
    const auto [from, to] = window();
    {
        QMutexLocker locked(&m_window->lock);
        m_window->from = from;
        m_window->to = to;
        m_window->desktop = sourcesOf(m_desktop->reading());
    }
    m_read->request();
}

void Agenda::delivered(const Read& read) {
    m_data = read.files;
    m_desktopData = read.desktop;
    ++m_reads;
    for (const auto& folder : {read.files, read.desktop})
        for (const QString& id : folder->stopped())
            qWarning("Calendar %s takes too long to expand: its later events are left out", qPrintable(id));
    const std::shared_ptr<const CalendarStore::Folder>& data = read.files;
    m_stamps.clear();
    for (const CalendarStore::Calendar& c : data->calendars()) m_stamps.insert(c.path, c.stamp);
    reload();
}

void Agenda::reload() {
    refreshAccess();
    if (m_watch) m_watch->rewatch();
    if (!m_data) return;
    const QList<std::shared_ptr<const CalendarStore::Folder>> folders{m_desktopData, m_data};
    if (m_calendarAccess) {
        const auto [from, to] = window();
        // A new day or a clock moved on: the worker expands the new window, what is ready shows.
        if (!m_data->covers(from, to) || !m_desktopData->covers(from, to)) reread();
        QList<Event> events;
        for (const auto& folder : folders) {
            for (const CalendarStore::Occurrence& o : folder->ready(from, to, hiddenCalendars())) {
                Event e;
                e.id = o.uid;
                e.title = o.title;
                e.start = o.start;
                e.end = o.end;
                e.allDay = o.allDay;
                e.url = QUrl(o.url);
                e.location = o.location;
                e.notes = o.notes;
                e.calendarId = o.calendarId;
                if (const auto cal = folder->calendar(o.calendarId)) e.color = cal->color;
                events << e;
            }
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.start < b.start; });
        m_events = events;
    }
    if (m_remindersAccess) {
        QList<Reminder> open;
        for (const auto& folder : folders) {
            for (const CalendarStore::Todo& t : folder->todos()) {
                if (t.completed) continue;
                Reminder r;
                r.id = t.uid;
                r.title = t.title;
                r.due = t.due;
                r.dueHasTime = t.dueHasTime;
                r.listId = t.calendarId;
                if (const auto cal = folder->calendar(t.calendarId)) r.listTitle = cal->title;
                open << r;
            }
        }
        std::stable_sort(open.begin(), open.end(), [](const Reminder& a, const Reminder& b) {
            if (!b.due) return bool(a.due);
            return a.due && *a.due < *b.due;
        });
        m_reminders = open;
    }
    // Events and reminders change together, in one step.
    emit changed();
    refreshUpcoming();
}

std::optional<QUrl> Agenda::joinURL(const Event& event) {
    QStringList texts;
    if (event.url.isValid() && !event.url.isEmpty()) texts << event.url.toString(QUrl::FullyEncoded);
    if (event.location) texts << *event.location;
    if (event.notes) texts << *event.notes;
    for (const LinkFinder::Link& link : LinkFinder::find(texts.join(QLatin1Char(' '))))
        if (LinkFinder::isMeetingLink(link.url)) return link.url;
    return std::nullopt;
}

QString Agenda::upNextText(const std::optional<Event>& next) {
    if (!next) return tr("Nothing scheduled");
    const QString title = next->title.isEmpty() ? tr("Event") : next->title;
    return title + QStringLiteral(" · ") + DayFormat::shortTime(next->start);
}

void Agenda::joinNext() {
    const std::optional<Event> n = next();
    if (!n) return;
    if (const std::optional<QUrl> link = joinURL(*n)) openLink(*link);
}

QString Agenda::listPathFor(const QString& title) const {
    if (m_data) {
        for (const CalendarStore::Calendar& c : m_data->calendars())
            if ((c.hasTodos || c.id == kDefaultList) && c.title == title) return c.path;
    }
    return m_folder + QLatin1Char('/') + kDefaultList;
}

void Agenda::addReminder(const QString& text) {
    if (!m_remindersAccess) return;
    if (trimBlanks(text).isEmpty()) return;
    CalendarStore::NewTodo todo;
    todo.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString title = text;
    if (const std::optional<DatePhrase::Match> m = DatePhrase::find(text, now())) {
        title = DatePhrase::without(text, *m);
        todo.due = m->date;
        todo.dueHasTime = m->hasTime;
    }
    todo.title = title.isEmpty() ? text : title;
    // The desktop's default task list, where every other program of the desktop looks.
    if (m_desktop->reading().canAddTasks) {
        m_desktop->addTask(CalendarStore::todoText(todo), [this](bool ok) {
            if (!ok) tellFailure(saveFailedText());
            reread();
        });
        return;
    }
    const QString path = listPathFor(Defaults::shared().stringOr(QStringLiteral("reminders.list"), tr("All Lists")));
    if (!QDir(m_folder).exists()) CalendarStore::create(m_folder);
    queueWrite(
        {path,
         [path, todo](const CalendarStore::Stamp& expected) { return CalendarStore::addTodo(path, expected, todo); },
         [this](CalendarStore::WriteResult r) {
             if (r != CalendarStore::WriteResult::Saved) tellFailure(saveFailedText());
             reread();
         }});
}

void Agenda::complete(const Reminder& reminder) {
    if (!m_data) return;
    if (m_desktopData && m_desktopData->calendar(reminder.listId)) {
        m_desktop->completeTask(
            reminder.listId, reminder.id, now(), [this, uid = reminder.id, listId = reminder.listId](bool ok) {
                if (ok) {
                    m_reminders.removeIf([&](const Reminder& x) { return x.id == uid && x.listId == listId; });
                    emit changed();
                } else {
                    tellFailure(saveFailedText());
                }
                reread();
            });
        return;
    }
    const std::optional<CalendarStore::Calendar> list = m_data->calendar(reminder.listId);
    if (!list) {
        tellFailure(saveFailedText());
        return;
    }
    const QString path = list->path;
    const QString uid = reminder.id;
    const QDateTime when = now();
    queueWrite({path,
                [path, uid, when](const CalendarStore::Stamp& expected) {
                    return CalendarStore::completeTodo(path, expected, uid, when);
                },
                [this, uid, listId = reminder.listId](CalendarStore::WriteResult r) {
                    if (r == CalendarStore::WriteResult::Saved) {
                        m_reminders.removeIf([&](const Reminder& x) { return x.id == uid && x.listId == listId; });
                        emit changed();
                    } else {
                        tellFailure(saveFailedText());
                        reread();
                    }
                }});
}

// One write at a time, each against the stamp the file had after the one before, so two quick
// additions to one list do not take each other for a stranger's edit.
void Agenda::queueWrite(Write write) {
    m_writes.push_back(std::move(write));
    runWrite();
}

void Agenda::runWrite() {
    if (m_writing || m_writes.empty()) return;
    m_writing = true;
    Write w = std::move(m_writes.front());
    m_writes.pop_front();
    const CalendarStore::Stamp expected = m_stamps.value(w.path);
    const QString path = w.path;
    auto work = w.work;
    QtConcurrent::run([work, expected, path] {
        const CalendarStore::WriteResult r = work(expected);
        return std::make_pair(r, CalendarStore::stampOf(path));
    }).then(this, [this, w](const std::pair<CalendarStore::WriteResult, CalendarStore::Stamp>& out) {
        m_writing = false;
        if (out.first == CalendarStore::WriteResult::Saved) m_stamps.insert(w.path, out.second);
        w.done(out.first);
        emit writeFinished(out.first);
        runWrite();
    });
}

QList<CalendarStore::Calendar> Agenda::sortedByTitle(QList<CalendarStore::Calendar> calendars) {
    const auto codePoints = [](const QString& s) { return s.normalized(QString::NormalizationForm_C).toUcs4(); };
    std::stable_sort(calendars.begin(), calendars.end(),
                     [&](const CalendarStore::Calendar& a, const CalendarStore::Calendar& b) {
                         return codePoints(a.title) < codePoints(b.title);
                     });
    return calendars;
}

void Agenda::loadCalendars(QObject* context, std::function<void(const QList<CalendarStore::Calendar>&)> done) const {
    const QString folder = m_folder;
    QList<CalendarStore::Source> desktop;
    for (const DesktopCalendars::List& l : m_desktop->reading().lists)
        if (!l.tasks) desktop << CalendarStore::Source{l.id, l.title, l.color, {}};
    QtConcurrent::run([folder, desktop] {
        QList<CalendarStore::Calendar> out;
        // Held, so its calendars outlive the loop over them.
        const std::shared_ptr<const CalendarStore::Folder> fromDesktop = CalendarStore::fromSources(desktop);
        for (const CalendarStore::Calendar& c : fromDesktop->calendars()) out << c;
        if (!CalendarStore::readable(folder)) return sortedByTitle(out);
        // The read must outlive the loop over its calendars.
        const std::shared_ptr<const CalendarStore::Folder> data = CalendarStore::read(folder);
        for (const CalendarStore::Calendar& c : data->calendars())
            if (c.hasEvents || !c.hasTodos) out << c;
        return sortedByTitle(out);
    }).then(context, [done](const QList<CalendarStore::Calendar>& list) { done(list); });
}

QString Agenda::minutesText(double secondsToStart) {
    const double minutes = std::ceil(std::max(0.0, secondsToStart) / 60);
    if (minutes > 0) return tr("in %1m").arg(qint64(minutes));
    return tr("now");
}

IslandPill Agenda::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Event;
    pill.active = [] { return shared().upcoming().has_value(); };
    pill.face = [] {
        PillFace c;
        c.setSymbol(QStringLiteral("calendar"), Look::named(NamedColor::Red));
        if (const auto& event = shared().upcoming()) {
            c.trailing = PillFace::Trailing::Minutes;
            c.text = minutesText(now().msecsTo(event->start) / 1000.0);
            c.trailingColor = Look::named(NamedColor::Red);
        }
        return c;
    };
    pill.width = 168;
    pill.watch = watchShared<Agenda>(&Agenda::upcomingChanged);
    return pill;
}
