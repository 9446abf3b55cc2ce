#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The desktop's calendars and task lists, the store GNOME, Evolution and online accounts share.
// This base is the form for a desktop without one: it never answers and stores nothing.
class DesktopCalendars : public QObject {
    Q_OBJECT
public:
    struct List {
        QString id; // stable while the list exists
        QString title;
        QColor color;                 // invalid when the list has none
        bool tasks = false;           // a task list, else a calendar
        QList<QByteArray> components; // each VEVENT or VTODO as iCalendar text
        bool operator==(const List&) const = default;
    };
    struct Reading {
        bool answered = false;    // the store's registry answered
        bool canAddTasks = false; // it names a default task list
        QList<List> lists;
        bool operator==(const Reading&) const = default;
    };

    explicit DesktopCalendars(QObject* parent = nullptr) : QObject(parent) {}
    // Evolution Data Server on the session bus, on a thread of its own.
    static std::unique_ptr<DesktopCalendars> create(QObject* parent = nullptr);

    // Asks the store, follows its lists and their changes; again after it did not answer.
    virtual void start() {}
    // What was read last.
    virtual Reading reading() const { return {}; }
    // Adds a VTODO (iCalendar text) to the default task list; `done` runs on this object's thread.
    virtual void addTask(const QByteArray&, std::function<void(bool)> done) { done(false); }
    // Marks the task of that list COMPLETED at `when`.
    virtual void completeTask(const QString& listId, const QString& uid, const QDateTime& when,
                              std::function<void(bool)> done);

signals:
    void changed();
};
