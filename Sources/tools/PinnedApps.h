#pragma once

#include "platform/apps/DesktopEntries.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The applications pinned beside the header's tabs, "header.pinnedApps": desktop-entry ids joined
// with commas, in pin order. Pieces are kept exactly as stored (a space belongs to the id). What is
// installed is asked of the application index (platform/AppIndex), never of the folders, so the
// header may ask on every render. Main thread only.
class PinnedApps : public QObject {
    Q_OBJECT
public:
    static PinnedApps& shared();
    explicit PinnedApps(QObject* parent = nullptr);

    // The stored pieces, empty ones dropped, whether installed or not.
    static QStringList stored();
    // The stored ids whose application is installed, in stored order, repeats kept. Until the
    // index has first been read nothing is left out.
    static QStringList ids();
    // Unpins the first equal entry of `ids`, else appends the id, and stores that list: ids of
    // applications no longer installed leave the setting here.
    static void toggle(const QString& id);

    // The installed entry, none for an id no application has.
    static std::optional<DesktopEntries::Entry> entry(const QString& id);
    // The application's name, or the id itself when none is installed.
    static QString name(const QString& id);
    // The application's icon, the "app" symbol when it has none; the first answer for an id is kept
    // for the life of the process (not while the index is still being read).
    QIcon icon(const QString& id);
    // Closes the island and brings the application's window forward, or starts it when it does not
    // run. Nothing, and the island stays open, when no application has the id.
    void open(const QString& id);
    // Lets the user pick a desktop entry file and pins its application unless it is pinned already.
    void choose(QWidget* parent = nullptr);

    // The file dialog, replaceable for tests: takes the starting folder and the name filter,
    // returns the chosen file or empty text when cancelled.
    using Picker = std::function<QString(const QString& folder, const QString& filter)>;
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    // What opens an installed entry (off the main thread: it may ask the window manager); by
    // default an application that runs is raised, else it is started.
    using Opener = std::function<void(const DesktopEntries::Entry&)>;
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    // The folder the dialog starts in: the first existing application folder.
    static QString chooserFolder();
    // The application id of an entry file: its path below an application folder with "/" made "-",
    // else its file name; without ".desktop".
    static QString idForFile(const QString& path);

signals:
    // The installed applications changed: `ids`, names and icons may answer differently.
    void changed();

private:
    QHash<QString, QIcon> m_icons;
    Picker m_picker;
    Opener m_opener;
};
