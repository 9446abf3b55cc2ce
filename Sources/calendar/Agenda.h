#pragma once

#include "platform/base/Clock.h"
#include "platform/files/CalendarStore.h"
#include "platform/session/DesktopCalendars.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <list>
#include <memory>
#include <optional>

struct IslandPill;
template <class T> class SerialRefresh;

// Calendar events of the coming week and open reminders, read from the desktop's calendars and task
// lists and from the iCalendar files of the support folder's "Calendars" (one file per calendar).
// Both are parsed and their recurrences
// expanded on a worker; a reload on the main thread only picks the window from that expansion,
// and when the window has moved past it shows what is ready and asks the worker for more.
class Agenda : public QObject {
    Q_OBJECT
public:
    struct Event {
        QString id; // the event's UID; occurrences of a recurring event share it
        QString title;
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        QUrl url;
        std::optional<QString> location;
        std::optional<QString> notes;
        QString calendarId;
        QColor color;
        // One occurrence: a daily meeting is a new one every day.
        QString key() const;
        bool operator==(const Event&) const = default;
    };
    struct Reminder {
        QString id;
        QString title;
        std::optional<QDateTime> due;
        bool dueHasTime = true;
        QString listId; // the file it lives in
        QString listTitle;
        bool operator==(const Reminder&) const = default;
    };

    static Agenda& shared();
    // A model of its own over another folder and no desktop calendars (tests).
    explicit Agenda(const QString& folder, QObject* parent = nullptr);
    // Over the folder and the desktop's calendars; new reminders go to the desktop's default task
    // list while it names one.
    Agenda(const QString& folder, std::unique_ptr<DesktopCalendars> desktop, QObject* parent = nullptr);
    ~Agenda() override;

    // The pill's face for the next event.
    static IslandPill islandPill();
    // The text of an event's start on the pill: "in 5m" while minutes remain, "now" from the start on.
    static QString minutesText(double secondsToStart);
    // The first meeting link among the event's URL, location and notes, in that order: an http or
    // https link whose host is a meeting service's.
    static std::optional<QUrl> joinURL(const Event& event);
    // The Up Next line: the title ("Event" without one), " · " and the start's short time, else
    // "Nothing scheduled".
    static QString upNextText(const std::optional<Event>& next);

    QString folder() const { return m_folder; }

    const QList<Event>& events() const { return m_events; }
    const QList<Reminder>& reminders() const { return m_reminders; }
    bool calendarAccess() const { return m_calendarAccess; }
    bool remindersAccess() const { return m_remindersAccess; }
    // What the views show, set directly (sample scenes, view tests); the island's upcoming event
    // follows only on refreshUpcoming.
    void setEvents(const QList<Event>& events);
    void setReminders(const QList<Reminder>& reminders);
    void setAccess(bool calendars, bool reminders);

    // The first timed event that has not ended.
    std::optional<Event> next() const;
    // The next event while it is inside the "calendar.leadTime" announcement window, as of now.
    std::optional<Event> computeUpcoming() const;
    // The value the island shows, refreshed on every change of the events and when the window of
    // the next event opens or closes.
    const std::optional<Event>& upcoming() const { return m_upcoming; }
    void setUpcoming(const std::optional<Event>& event);
    // Sets `upcoming` from the events now and again when the next event's window opens or closes.
    void refreshUpcoming();

    // Makes the folder when a calendar or reminders switch is on, follows its changes and reads it.
    void start();
    // Loads today's and the next seven days' events and the open reminders from the last read.
    void reload();
    // Reads the folder again on a worker, then reloads.
    void reread();
    // Opens the next event's meeting link, when it has one.
    void joinNext();
    // A reminder from free text, with the date the text names as its due date and alarm.
    void addReminder(const QString& text);
    // Marks the reminder done; it leaves the list once that is saved.
    void complete(const Reminder& reminder);
    // The event calendars, read on a worker, sorted by title (code points, stable).
    void loadCalendars(QObject* context, std::function<void(const QList<CalendarStore::Calendar>&)> done) const;
    static QList<CalendarStore::Calendar> sortedByTitle(QList<CalendarStore::Calendar> calendars);

    // How links are opened (the desktop's handler unless a test records them).
    std::function<void(const QUrl&)> openLink;
    // How a failed save is told (the island's HUD unless a test records it).
    std::function<void(const QString&)> tellFailure;

    static QString saveFailedText() { return tr("Couldn't save the reminder"); }
    // The number of writes waiting or running (tests).
    int pendingWrites() const { return int(m_writes.size()) + (m_writing ? 1 : 0); }
    // Reads of the folder delivered so far (tests).
    int reads() const { return m_reads; }

signals:
    void changed();
    void upcomingChanged();
    void writeFinished(CalendarStore::WriteResult result);

private:
    struct Write {
        QString path;
        std::function<CalendarStore::WriteResult(const CalendarStore::Stamp&)> work;
        std::function<void(CalendarStore::WriteResult)> done;
    };
    struct Window;
    struct Read {
        std::shared_ptr<const CalendarStore::Folder> files;
        std::shared_ptr<const CalendarStore::Folder> desktop;
    };
    void delivered(const Read& read);
    std::pair<QDateTime, QDateTime> window() const;
    void refreshAccess();
    void queueWrite(Write write);
    void runWrite();
    QString listPathFor(const QString& title) const;

    QString m_folder;
    std::shared_ptr<Window> m_window;
    std::unique_ptr<DesktopCalendars> m_desktop;
    std::unique_ptr<SerialRefresh<Read>> m_read;
    std::shared_ptr<const CalendarStore::Folder> m_data;
    std::shared_ptr<const CalendarStore::Folder> m_desktopData;
    QHash<QString, CalendarStore::Stamp> m_stamps;
    CalendarStore::Watch* m_watch = nullptr;
    QList<Event> m_events;
    QList<Reminder> m_reminders;
    bool m_calendarAccess = false;
    bool m_remindersAccess = false;
    std::optional<Event> m_upcoming;
    DelayedWorkHandle m_turn;
    DelayedWorkHandle m_minute;
    std::list<Write> m_writes;
    bool m_writing = false;
    int m_reads = 0;
};
