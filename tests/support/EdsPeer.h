#pragma once

#include "support/PrivateBus.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Evolution Data Server's source registry and calendar factory on a private session bus, with a
// home and XDG folders of their own that hold one local calendar and one local task list. A test
// adds to them through libecal as any other program of the desktop would.
class EdsPeer {
public:
    static constexpr const char* calendarUid = "lumbra-test-calendar";
    static constexpr const char* tasksUid = "lumbra-test-tasks";

    EdsPeer();
    ~EdsPeer();
    EdsPeer(const EdsPeer&) = delete;
    EdsPeer& operator=(const EdsPeer&) = delete;

    // False with the reason when a daemon is missing or did not come up on the bus.
    bool start(QString* why);
    // Adds a VEVENT or VTODO (iCalendar text) to the source with that UID, else to the default
    // task list when `uid` is empty; false with the reason.
    bool add(const char* uid, bool tasks, const QByteArray& component, QString* why);
    // The iCalendar text of every object of the source (the default task list when `uid` is empty).
    QList<QByteArray> objects(const char* uid, bool tasks);

private:
    struct Env {
        QByteArray name;
        bool had;
        QByteArray value;
    };
    void setEnv(const char* name, const QByteArray& value);
    bool connectRegistry(QString* why);
    QTemporaryDir m_home;
    std::vector<Env> m_saved;
    PrivateBus m_bus;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
    void* m_registry = nullptr;
};

// Skips the current test with the reason when the store cannot come up here.
#define LUMBRA_REQUIRE_EDS(peer)                                                                                       \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!(peer).start(&why_)) GTEST_SKIP() << "no Evolution Data Server: " << why_.toStdString();                  \
    } while (0)
