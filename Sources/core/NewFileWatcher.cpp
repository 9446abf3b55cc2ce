#include "core/NewFileWatcher.h"

#include "platform/files/FolderListing.h"

#include <QStringList>

namespace {
const QStringList& inProgressExtensions() {
    static const QStringList list{"download", "crdownload", "part", "partial", "tmp"};
    return list;
}
} // namespace

NewFileWatcher::NewFileWatcher(const QString& folder, OnNew onNew, QObject* parent)
    : QObject(parent), m_folder(folder), m_onNew(std::move(onNew)) {
    m_watch = new FolderListing(folder, this);
    connect(m_watch, &FolderListing::listed, this, &NewFileWatcher::scan);
}

bool NewFileWatcher::watching() const { return m_watch->watching(); }

bool NewFileWatcher::inProgress(const QString& name) {
    const int dot = name.lastIndexOf('.');
    return dot > 0 && inProgressExtensions().contains(name.mid(dot + 1).toLower());
}

bool NewFileWatcher::hasInProgressSibling(const QString& name, const QSet<QString>& names) const {
    for (const QString& ext : inProgressExtensions())
        if (names.contains(name + '.' + ext)) return true;
    return false;
}

void NewFileWatcher::scan(const QSet<QString>& names) {
    ++m_scans;
    if (!m_primed) {
        // What is there at the start is never news.
        m_primed = true;
        m_known = names;
        emit scanned();
        return;
    }
    QStringList fresh;
    for (const QString& name : names)
        if (!m_known.contains(name) || m_held.contains(name)) fresh << name;
    m_held.intersect(names);
    m_known = names;
    for (const QString& name : fresh) {
        if (name.startsWith('.') || inProgress(name)) continue;
        if (hasInProgressSibling(name, names)) {
            m_held.insert(name);
            continue;
        }
        m_held.remove(name);
        m_onNew(m_folder + '/' + name);
    }
    emit scanned();
}
