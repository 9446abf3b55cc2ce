#pragma once

#include "platform/apps/DesktopEntries.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QFileSystemWatcher;
class QTimer;

// The installed applications: every desktop entry of the XDG application folders
// (DesktopEntries::folders, earlier folders winning for the same id, hidden entries left out),
// read off the main thread and read again whenever one of those folders changes. Everything that
// lists or names applications asks here instead of walking the folders itself.
//
// Threads: main thread only; the reading runs on the thread pool and its result is swapped in on
// the main thread.
class AppIndex : public QObject {
    Q_OBJECT
public:
    // The process's index; started by the launch sequence.
    static AppIndex& shared();
    explicit AppIndex(QObject* parent = nullptr);

    // Reads the folders (off the main thread) and starts watching them. Once; later calls do
    // nothing.
    void start();
    // True once the first reading has landed; before that the index knows no application.
    bool ready() const { return m_ready; }

    // The entry with this id (".desktop" may be attached), NoDisplay ones included: they are
    // installed and can be started, only kept out of lists.
    std::optional<DesktopEntries::Entry> find(const QString& id) const;
    bool contains(const QString& id) const { return find(id).has_value(); }
    // The applications to list (NoDisplay left out), by name regardless of case; equal names keep
    // the order of their ids.
    const QList<DesktopEntries::Entry>& applications() const { return m_applications; }

    // The folders read and watched, in the order they count.
    QStringList folders() const { return m_folders; }

    // One reading of the folders: what the worker hands back. Public for tests.
    struct Contents {
        QList<DesktopEntries::Entry> entries; // every entry, NoDisplay ones included
    };
    static Contents read();
    // The list `applications` gives, from every entry.
    static QList<DesktopEntries::Entry> listed(QList<DesktopEntries::Entry> entries);

signals:
    // After a reading landed: the first one, and every later one that changed what the index holds.
    void changed();

private:
    void rebuild();
    void land(Contents contents);
    void watch();

    bool m_started = false;
    bool m_ready = false;
    bool m_reading = false;
    bool m_readAgain = false;
    QStringList m_folders;
    QHash<QString, DesktopEntries::Entry> m_byID;
    QList<DesktopEntries::Entry> m_applications;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_settle = nullptr;
};
