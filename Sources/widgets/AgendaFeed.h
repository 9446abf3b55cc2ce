#pragma once

#include "widgets/Feeds.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// What the calendar, month and reminders widgets read of the calendar model, and the one thing
// they do to it: tick a reminder off.
struct AgendaFeed {
    struct Event {
        QString id;
        QString title; // empty when the event has none
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        QColor color; // invalid when its calendar gives none
    };
    struct Reminder {
        QString id;
        QString title;
        QString listId; // with the id, which entry to complete
    };
    struct Reading {
        QList<Event> events; // the loaded week, ordered by start
        bool calendarAccess = false;
        QList<Reminder> reminders; // the open ones, in the model's order
        bool remindersAccess = false;
    };
    std::function<Reading()> read;
    std::function<void(const Reminder&)> complete;
    Subscribe subscribe;
};
