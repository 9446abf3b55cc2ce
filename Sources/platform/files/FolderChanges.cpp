#include "platform/files/FolderChanges.h"

#include "platform/files/InotifyEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kEntries = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
constexpr uint32_t kFiles = kEntries | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
constexpr uint32_t kSelf = IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderChanges::FolderChanges(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderChanges::read);
    watchTree();
}

FolderChanges::~FolderChanges() {
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

bool FolderChanges::takeChanged() {
    if (!watching()) return true;
    return std::exchange(m_changed, false);
}

// Watches made again are harmless: the kernel hands back the same descriptor for the same folder.
void FolderChanges::watchTree() {
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it) ::inotify_rm_watch(m_fd, it.key());
    m_watches.clear();
    const auto add = [this](const QString& path, uint32_t mask) {
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), mask);
        if (wd >= 0) m_watches.insert(wd, path);
        return wd >= 0;
    };
    if (add(m_folder, kEntries | kSelf)) {
        const QDir root(m_folder);
        for (const QString& name : root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            add(root.filePath(name), kFiles);
        return;
    }
    // Not there yet: the nearest folder above that is says when a step of the path is made.
    for (QString up = QFileInfo(m_folder).path(); !up.isEmpty(); up = QFileInfo(up).path()) {
        if (add(up, kEntries | kSelf) || up == QLatin1String("/")) break;
    }
}

// Only while the folder is missing: whether a watched folder lies on the way to it.
bool FolderChanges::above(const QString& folder) const {
    return folder == QLatin1String("/") ? m_folder != folder : m_folder.startsWith(folder + u'/');
}

void FolderChanges::read() {
    bool any = false, again = false;
    readInotifyEvents(m_fd, [&](const inotify_event& event) {
        if (event.mask & IN_IGNORED) {
            m_watches.remove(event.wd);
            return;
        }
        const QString folder = m_watches.value(event.wd);
        if ((event.mask & (IN_Q_OVERFLOW | kSelf)) || folder.isEmpty()) {
            any = again = true; // events lost, or the folder itself went
        } else if (above(folder)) {
            // Only the next step of the path counts; the rest of that folder is not ours.
            const QString next = m_folder.mid(folder.size() + (folder.endsWith(u'/') ? 0 : 1)).section(u'/', 0, 0);
            if (event.len && QFile::decodeName(event.name) == next) any = again = true;
        } else {
            any = true;
            // A project folder made, moved in or taken away.
            if (folder == m_folder) again = true;
        }
    });
    if (again) watchTree();
    if (!any) return;
    m_changed = true;
    emit changed();
}
