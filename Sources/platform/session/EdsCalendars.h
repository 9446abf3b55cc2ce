#pragma once

#include "platform/session/DesktopCalendars.h"

#include <memory>

// Evolution Data Server's registry and calendar factory over the session bus. The enabled
// calendars and task lists are followed through client views on a thread with its own GLib main
// context, so a slow or absent store never holds up the caller's thread. The store's libraries are
// a module, opened at the first start.
class EdsCalendars : public DesktopCalendars {
public:
    explicit EdsCalendars(QObject* parent = nullptr);
    ~EdsCalendars() override;

    void start() override;
    Reading reading() const override;
    void addTask(const QByteArray& vtodo, std::function<void(bool)> done) override;
    void completeTask(const QString& listId, const QString& uid, const QDateTime& when,
                      std::function<void(bool)> done) override;

private:
    bool opened();

    const struct EdsCalendarsTable* m_table = nullptr;
    void* m_store = nullptr;
};
