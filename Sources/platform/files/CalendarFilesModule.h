#pragma once

#include "platform/files/CalendarStore.h"

// The entry points of the calendar files' module (libical), loaded through EngineModule with the
// first iCalendar text to parse. A parsed calendar is an opaque root, used on one thread at a time
// and released once.
struct CalendarFilesTable {
    static constexpr int kVersion = 1;
    struct Parsed {
        void* root = nullptr; // null when the text is no VCALENDAR
        bool clean = false;   // parsed without errors
        QString name;         // X-WR-CALNAME
        std::optional<QString> color;
        std::optional<QString> appleColor; // X-APPLE-CALENDAR-COLOR
        bool hasEvents = false;
        bool hasTodos = false;
    };
    // The text parsed, its costly time zones dropped.
    Parsed (*parse)(const QByteArray& data);
    void (*release)(void* root);
    // Adds the occurrences of the root's events that overlap [from, to), as of calendar
    // `calendarId`, to `out`; true when the budget stopped it.
    bool (*expand)(void* root, const QString& calendarId, const QDateTime& from, const QDateTime& to,
                   const CalendarStore::Budget& budget, QList<CalendarStore::Occurrence>& out);
    QList<CalendarStore::Todo> (*todos)(void* root, const QString& calendarId);
    // The whole new text of a file after an edit, when the result is Saved.
    struct Edit {
        CalendarStore::WriteResult result;
        QByteArray bytes;
    };
    // `existing` null starts a new calendar titled `title`.
    Edit (*addTodo)(const QByteArray* existing, const QString& title, const CalendarStore::NewTodo& todo);
    Edit (*completeTodo)(const QByteArray& existing, const QString& uid, const QDateTime& when);
    QByteArray (*todoText)(const CalendarStore::NewTodo& todo);
};
