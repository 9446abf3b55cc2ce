#include "platform/files/FolderWatch.h"

#include "platform/files/InotifyEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kParentEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
} // namespace

FolderWatch::FolderWatch(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(QDir::cleanPath(QDir(folder).absolutePath())) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::onEvents);
    arm();
}

FolderWatch::~FolderWatch() {
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

// The folder when it is there, else the nearest parent that is, for its arrival.
void FolderWatch::arm() {
    if (m_folderWatch >= 0) inotify_rm_watch(m_fd, m_folderWatch);
    if (m_parentWatch >= 0) inotify_rm_watch(m_fd, m_parentWatch);
    m_folderWatch = m_parentWatch = -1;
    m_folderWatch = inotify_add_watch(m_fd, QFile::encodeName(m_folder).constData(), kFolderEvents);
    if (m_folderWatch >= 0) return;
    QString up = m_folder;
    while (m_parentWatch < 0 && up != QLatin1String("/") && !up.isEmpty()) {
        up = QFileInfo(up).path();
        m_parentWatch = inotify_add_watch(m_fd, QFile::encodeName(up).constData(), kParentEvents);
    }
}

void FolderWatch::onEvents() {
    bool rearm = false;
    readInotifyEvents(m_fd, [&](const inotify_event& e) {
        // A parent gained an entry (perhaps the way down), or the folder went away. Events of
        // watches already replaced are old news.
        if (e.wd == m_parentWatch || (e.wd == m_folderWatch && (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))))
            rearm = true;
    });
    if (rearm) {
        const bool before = m_folderWatch >= 0;
        arm();
        // Waiting on a parent, nothing in the folder changed yet unless it just appeared.
        if (!before && m_folderWatch < 0) return;
    }
    if (m_settle) m_settle->cancel();
    m_settle = Clock::current().after(kSettle, this, [this] {
        m_settle.reset();
        emit changed();
    });
}
