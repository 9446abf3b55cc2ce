#pragma once

#include "platform/session/DesktopCalendars.h"

#include <functional>

// The entry points of the desktop calendars' module (Evolution Data Server and the libraries it
// brings), loaded on first use through EngineModule. A store is followed on a thread of its own;
// its answers and news run on the owner's thread.
struct EdsCalendarsTable {
    static constexpr int kVersion = 1;
    void* (*open)(QObject* owner, std::function<void()> changed);
    void (*close)(void* store);
    void (*start)(void* store);
    DesktopCalendars::Reading (*reading)(void* store);
    void (*addTask)(void* store, const QByteArray& vtodo, std::function<void(bool)> done);
    void (*completeTask)(void* store, const QString& listId, const QString& uid, const QDateTime& when,
                         std::function<void(bool)> done);
};
