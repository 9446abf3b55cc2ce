#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class Defaults;
class QWidget;

// The pinned applications of the launcher: paths of desktop entries (".desktop" files) and folders,
// in display order, kept under "launcher.apps". Without a stored list it shows the desktop's default
// applications for music, text, calendars and the web; a stored empty list stays empty.
class Launcher : public QObject {
    Q_OBJECT
public:
    static Launcher& shared();
    // A launcher over a store and a source of defaults (run on a worker), for tests.
    Launcher(Defaults& defaults, std::function<QStringList()> defaultApps, QObject* parent = nullptr);

    static constexpr char kKey[] = "launcher.apps";
    // The MIME types whose default applications make the first list, in order.
    static QStringList defaultTypes();
    // Their installed default entries' paths, without repeats. Reads files: off the main thread.
    static QStringList desktopDefaults();

    QStringList apps() const { return m_apps; }
    // Every change is stored at once.
    void setApps(const QStringList& apps);
    // Whether the defaults (when the list was not stored) have arrived.
    bool ready() const { return m_ready; }

    // Appends the paths not pinned yet, in the order given.
    void add(const QStringList& paths);
    // Asks for desktop entries and folders in a file dialog and appends them.
    void chooseAndAdd(QWidget* parent);
    // Swaps the entry with its neighbour offset places away; nothing at either end.
    void move(const QString& path, int offset);
    void remove(const QString& path);

    // How a tile's path is opened: an entry is launched from its Exec, a folder is shown in the
    // file manager. Tests replace it.
    using Opener = std::function<void(const QString& path)>;
    static void setOpener(Opener opener);
    static void open(const QString& path);

signals:
    void appsChanged();

private:
    void store();
    Defaults& m_defaults;
    QStringList m_apps;
    bool m_ready = false;
};
