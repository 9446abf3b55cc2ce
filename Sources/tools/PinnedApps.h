#pragma once

#include "platform/DesktopEntries.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <optional>

// The applications pinned to the header, "header.pinnedApps": desktop-entry ids, comma-separated.
// Entries are looked up off the main thread and kept for the life of the process; `resolved` tells
// when one has been looked up.
class PinnedApps : public QObject {
    Q_OBJECT
public:
    static PinnedApps& shared();
    explicit PinnedApps(QObject* parent = nullptr);

    // The stored ids, empty pieces dropped, in order.
    static QStringList ids();
    // Removes the id when pinned, else appends it, and stores the list.
    static void toggle(const QString& id);

    // The entry once looked up; none while the lookup runs and for an id no application has.
    std::optional<DesktopEntries::Entry> entry(const QString& id);
    bool known(const QString& id) const { return m_entries.contains(id); }
    // The application's name, or the id itself while none is known.
    QString name(const QString& id);
    // The application's icon; a null icon while none is known (the header draws "app" then).
    QIcon icon(const QString& id);
    // Closes the island and launches the application; nothing when no application has the id.
    void open(const QString& id);

signals:
    void resolved(const QString& id);

private:
    void lookUp(const QString& id, bool launch);
    void launch(const DesktopEntries::Entry& entry);

    QHash<QString, std::optional<DesktopEntries::Entry>> m_entries;
    QHash<QString, QIcon> m_icons;
    QSet<QString> m_looking;
    QSet<QString> m_launchWhenFound;
};
