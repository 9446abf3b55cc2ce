#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

struct IslandPill;

// Calendar events of the coming week and open reminders. No calendar source is connected yet, so
// there are no events.
class Agenda : public QObject {
    Q_OBJECT
public:
    struct Event {
        QString id;
        QString title;
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        QUrl url;
        QString location;
        QString notes;
        bool operator==(const Event&) const = default;
    };

    static Agenda& shared();
    // The pill's face for the next event.
    static IslandPill islandPill();
    // The text of an event's start on the pill: "in 5m" while minutes remain, "now" from the start on.
    static QString minutesText(double secondsToStart);

    // The first timed event that has not ended.
    std::optional<Event> next() const { return std::nullopt; }
    // The next event while it is inside the "calendar.leadTime" announcement window.
    const std::optional<Event>& upcoming() const { return m_upcoming; }
    void setUpcoming(const std::optional<Event>& event);

    // Asks for calendar and reminder access and follows store changes.
    void start();
    // Loads today's and the next seven days' events and the open reminders.
    void reload();
    // Opens the next event's meeting link, when it has one.
    void joinNext();

signals:
    void upcomingChanged();

private:
    std::optional<Event> m_upcoming;
};
