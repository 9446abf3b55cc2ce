#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class QFileSystemWatcher;

// Calendars and reminder lists kept as iCalendar files in one folder: one ".ics" file is one
// calendar, named by the file. Parsing, expansion and writing block, so callers run them on
// workers; a folder expanded for a window may then be handed to the main thread, which only picks
// from what was expanded.
namespace CalendarStore {

// How much work expanding one file may take: recurrence rules are walked in steps of their own
// frequency, and a file that runs out of time leaves the rest of its events out.
struct Budget {
    qint64 stepsPerRule = 1'000'000;
    int startsPerRule = 20000;
    qint64 nsPerFile = 2'000'000'000;
};

// What a file changed, as the modification time and size seen when it was read.
struct Stamp {
    qint64 modifiedNs = -1; // -1: the file did not exist
    qint64 size = -1;
    bool operator==(const Stamp&) const = default;
};
// The stamp of a path now (blocking).
Stamp stampOf(const QString& path);

struct Calendar {
    QString id;    // the file name, "Work.ics"
    QString title; // X-WR-CALNAME, else the file's base name
    QColor color;  // COLOR or X-APPLE-CALENDAR-COLOR, else grey
    QString path;
    bool hasEvents = false;
    bool hasTodos = false;
    // Read without errors: only such a file is ever written.
    bool writable = false;
    Stamp stamp;
};

struct Occurrence {
    QString uid;
    QString calendarId;
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QString url; // the URL property as written; empty when absent
    std::optional<QString> location;
    std::optional<QString> notes;
};

struct Todo {
    QString uid;
    QString calendarId;
    QString title;
    std::optional<QDateTime> due;
    bool dueHasTime = false;
    bool hasAlarm = false;
    bool completed = false;
};

// A list another store holds (the desktop's calendars), as iCalendar components.
struct Source {
    QString id;
    QString title;
    QColor color;                 // grey when invalid
    QList<QByteArray> components; // each VEVENT or VTODO as text
};

// One folder as read at one moment.
class Folder {
public:
    ~Folder();
    QString path() const { return m_path; }
    // Every readable calendar file, in file-name order. Files that are no iCalendar data are left out.
    const QList<Calendar>& calendars() const { return m_calendars; }
    std::optional<Calendar> calendar(const QString& id) const;
    // Occurrences of the events of the calendars not in `hidden` that overlap [from, to): each
    // recurring event's RRULE, RDATE and EXDATE expanded inside the window only, moved instances
    // (RECURRENCE-ID) in their own place. Ordered by file, then by position in the file and time.
    // A day more than asked is expanded (every calendar, hidden or not) and kept, so the next asks
    // of a window that moved on by minutes or hid a calendar only pick from it; one thread at a time.
    QList<Occurrence> occurrences(const QDateTime& from, const QDateTime& to, const QSet<QString>& hidden) const;
    // Whether occurrences() of that window only picks from what was expanded before.
    bool covers(const QDateTime& from, const QDateTime& to) const;
    // What was expanded before that overlaps the window, with no expansion: safe beside a worker
    // that does not expand the same folder.
    QList<Occurrence> ready(const QDateTime& from, const QDateTime& to, const QSet<QString>& hidden) const;
    // The calendars whose last expansion stopped on its budget: their later events are missing.
    QStringList stopped() const { return m_expanded ? m_expanded->stopped : QStringList(); }
    // Every VTODO of every file, in file order.
    QList<Todo> todos() const;

private:
    friend std::shared_ptr<const Folder> read(const QString& folder, const Budget& budget);
    friend std::shared_ptr<const Folder> fromSources(const QList<Source>& sources, const Budget& budget);
    struct File;
    struct Expanded {
        QDateTime from;
        QDateTime to;
        QList<Occurrence> list;
        QStringList stopped;
    };
    Expanded expand(const QDateTime& from, const QDateTime& to) const;
    Budget m_budget;
    mutable std::optional<Expanded> m_expanded;
    QString m_path;
    QList<Calendar> m_calendars;
    std::vector<std::unique_ptr<File>> m_files;
};

// Reads every ".ics" file of the folder (blocking). A missing or unreadable folder reads as empty.
// Time zones of a file whose rules would take the library through every second or minute are
// left out, so its times fall back to the system's zone of that name.
std::shared_ptr<const Folder> read(const QString& folder, const Budget& budget = {});
// A folder made of such lists, one calendar each, expanded like files and never written here.
std::shared_ptr<const Folder> fromSources(const QList<Source>& sources, const Budget& budget = {});
// Whether the folder can be listed.
bool readable(const QString& folder);
// Creates the folder and its parents, the folder itself private to the user (0700).
bool create(const QString& folder);

enum class WriteResult { Saved, Changed, Unparsable, Missing, Failed };

struct NewTodo {
    QString uid;
    QString title;
    std::optional<QDateTime> due; // local wall time
    bool dueHasTime = true;
};

// Adds a VTODO to the file at `path` (blocking). `expected` is the stamp the caller read the file
// at; a file that changed since is not written (`Changed`). A file that does not exist (expected
// stamp of -1) is made as a new calendar with the base name as its title. Files are written whole
// and atomically, private to the user (0600).
WriteResult addTodo(const QString& path, const Stamp& expected, const NewTodo& todo);
// The VTODO addTodo adds, as iCalendar text for another store.
QByteArray todoText(const NewTodo& todo);
// Marks the VTODO with that UID COMPLETED, with the completion time (blocking). `Missing` when the
// file holds no such VTODO.
WriteResult completeTodo(const QString& path, const Stamp& expected, const QString& uid, const QDateTime& when);

// Reports changes of the folder and of every file in it: a file added, removed, replaced or
// written in place. Bursts are gathered into one report a moment after the last event.
class Watch : public QObject {
    Q_OBJECT
public:
    explicit Watch(const QString& folder, QObject* parent = nullptr);
    QString folder() const { return m_folder; }
    // Watches the folder again, when it did not exist at first.
    void rewatch();

signals:
    void changed();

private:
    void track();
    QString m_folder;
    QFileSystemWatcher* m_watcher;
    QTimer m_settle;
};

} // namespace CalendarStore
