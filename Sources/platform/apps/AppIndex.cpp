/*
 * Keeps the installed desktop entries in memory and refreshes them when their folders change.
 * start() sets up the watcher and the settle timer, then rebuild() sets the watches and runs
 * read() on the thread pool; the result comes back to land() on the main thread, which replaces
 * the held entries and emits changed() if they differ. Folder changes lead back to rebuild()
 * through the settle timer. m_reading and m_readAgain see to it that one reading runs at a time
 * and that a request made meanwhile is not lost.
 */
#include "platform/apps/AppIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

namespace {

// A package manager writes many files at once: one reading after the burst.
constexpr int kSettleMs = 250;

QString bareId(const QString& id) { return id.endsWith(QLatin1String(".desktop")) ? id.chopped(8) : id; }

// Compares every field of an entry. A field added to Entry has to be added here too, or land()
// would discard a reading in which only that field changed.
bool same(const DesktopEntries::Entry& a, const DesktopEntries::Entry& b) {
    return a.id == b.id && a.path == b.path && a.name == b.name && a.icon == b.icon && a.command == b.command &&
           a.startupWMClass == b.startupWMClass && a.noDisplay == b.noDisplay;
}

// The folder itself when it exists, else its nearest existing parent (to see it being made).
QString existingAncestor(const QString& folder) {
    QString path = QDir::cleanPath(folder);
    while (!QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).path();
        // The root is its own parent, so the climb ends here; watch() skips the empty result.
        if (up == path) return {};
        path = up;
    }
    return path;
}

} // namespace

AppIndex& AppIndex::shared() {
    // Never deleted, so no destructor runs while the process's static objects are torn down.
    static AppIndex* instance = new AppIndex;
    return *instance;
}

AppIndex::AppIndex(QObject* parent) : QObject(parent) {}

void AppIndex::start() {
    if (m_started) return;
    m_started = true;
    m_watcher = new QFileSystemWatcher(this);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &AppIndex::rebuild);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
        // A parent is watched only until its applications folder appears: other changes there
        // (a recently-used list being written, say) are not ours.
        bool inside = false;
        // The added slash keeps a sibling such as "applications-old" from counting as inside
        // "applications".
        for (const QString& f : m_folders)
            if (path == f || path.startsWith(f + '/')) inside = true;
        if (!inside) {
            bool appeared = false, deeper = false;
            const QStringList watched = m_watcher->directories();
            // With ~/.local watched and ~/.local/share/applications missing, making "share" turns
            // it into the nearest existing parent. It is not watched yet, so "deeper" becomes true
            // and the watch moves down one level without a reading.
            for (const QString& f : m_folders) {
                if (watched.contains(f)) continue;
                if (QFileInfo(f).isDir())
                    appeared = true;
                else if (!watched.contains(existingAncestor(f)))
                    deeper = true;
            }
            // Made one level of several: watch the new level.
            if (!appeared) {
                if (deeper) watch();
                return;
            }
        }
        // Starting a running timer restarts it, so the wait counts from the last change of a
        // burst.
        m_settle->start();
    });
    rebuild();
}

void AppIndex::rebuild() {
    // Any number of requests during a reading add up to one more reading.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    m_folders.clear();
    for (const QString& f : DesktopEntries::folders()) m_folders << QDir::cleanPath(QDir(f).absolutePath());
    // Watch first, then read: a change during the reading starts another one.
    watch();
    // The context object makes the continuation run in this object's thread, so the members need
    // no lock.
    QtConcurrent::run(&AppIndex::read).then(this, [this](Contents contents) {
        // Cleared before the repeat below, since rebuild() would otherwise only set m_readAgain
        // again and return.
        m_reading = false;
        land(std::move(contents));
        if (m_readAgain) {
            m_readAgain = false;
            rebuild();
        }
    });
}

void AppIndex::watch() {
    QSet<QString> wanted;
    for (const QString& folder : m_folders) {
        if (!QFileInfo(folder).isDir()) {
            if (const QString up = existingAncestor(folder); !up.isEmpty()) wanted << up;
            continue;
        }
        // The watcher does not look into subfolders, so each one is added by itself.
        wanted << QDir(folder).absolutePath();
        QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext()) wanted << dirs.next();
    }
    // Only the differences are applied, so a folder that stays wanted is watched without a gap.
    QStringList gone;
    for (const QString& d : m_watcher->directories())
        if (!wanted.contains(d)) gone << d;
    if (!gone.isEmpty()) m_watcher->removePaths(gone);
    QStringList added;
    const QStringList have = m_watcher->directories();
    for (const QString& d : wanted)
        if (!have.contains(d)) added << d;
    if (!added.isEmpty()) m_watcher->addPaths(added);
}

AppIndex::Contents AppIndex::read() { return {DesktopEntries::all()}; }

QList<DesktopEntries::Entry> AppIndex::listed(QList<DesktopEntries::Entry> entries) {
    entries.removeIf([](const DesktopEntries::Entry& e) { return e.noDisplay; });
    // The folders are walked in no fixed order: ids first, so equal names always come out alike.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

void AppIndex::land(Contents contents) {
    QHash<QString, DesktopEntries::Entry> byID;
    for (const DesktopEntries::Entry& e : contents.entries) byID.insert(e.id, e);
    // The first landing counts as a change even with no entries. Afterwards equal sizes are not
    // enough: with one application removed and another added, the size stays the same but the
    // lookup of the new id fails.
    bool differs = !m_ready || byID.size() != m_byID.size();
    for (auto it = byID.cbegin(); !differs && it != byID.cend(); ++it) {
        const auto old = m_byID.constFind(it.key());
        differs = old == m_byID.cend() || !same(*old, *it);
    }
    // Set before changed() is emitted, as are both containers, so a slot that asks the index sees
    // the new state.
    m_ready = true;
    if (!differs) return;
    m_byID = std::move(byID);
    m_applications = listed(contents.entries);
    emit changed();
}

std::optional<DesktopEntries::Entry> AppIndex::find(const QString& id) const {
    const auto it = m_byID.constFind(bareId(id));
    if (it == m_byID.cend()) return std::nullopt;
    return *it;
}
