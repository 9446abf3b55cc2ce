#include "platform/camera/CameraWatch.h"

#include "platform/files/InotifyEvents.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
constexpr uint32_t kDeviceMask = IN_OPEN | IN_CLOSE;

} // namespace

CameraWatch::CameraWatch(const QString& devicePattern, QObject* parent) : QObject(parent) {
    const QFileInfo pattern(devicePattern);
    m_folder = pattern.path();
    m_namePattern = pattern.fileName();
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    // Only the folder's own entries: a child's open is reported on the device's watch, not here,
    // so the opens of every other device in the folder never wake us.
    m_folderWatch = ::inotify_add_watch(m_fd, QFile::encodeName(m_folder).constData(), kFolderMask);
    if (m_folderWatch < 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CameraWatch::read);
    scan();
}

CameraWatch::~CameraWatch() {
    if (m_fd >= 0) ::close(m_fd);
}

QStringList CameraWatch::watched() const {
    QStringList names = m_devices.values();
    names.sort();
    return names;
}

bool CameraWatch::matches(const QString& name) const { return QDir::match(m_namePattern, name); }

void CameraWatch::scan() {
    const QStringList names =
        QDir(m_folder).entryList({m_namePattern}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) watchDevice(name);
}

// Watching again is harmless: the kernel hands back the same descriptor for the same file.
void CameraWatch::watchDevice(const QString& name) {
    const QByteArray path = QFile::encodeName(m_folder + '/' + name);
    const int wd = ::inotify_add_watch(m_fd, path.constData(), kDeviceMask);
    if (wd >= 0) m_devices.insert(wd, name);
}

void CameraWatch::read() {
    bool touch = false;
    readInotifyEvents(m_fd, [&](const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            // Events were lost: take stock again and let the caller look.
            scan();
            touch = true;
            return;
        }
        if (event.wd == m_folderWatch) {
            const QString name = event.len ? QFile::decodeName(event.name) : QString();
            if (name.isEmpty() || !matches(name)) return;
            // A new device, or one whose permissions changed so that it may now be read.
            if (event.mask & (IN_CREATE | IN_MOVED_TO | IN_ATTRIB)) watchDevice(name);
            touch = true;
            return;
        }
        if (event.mask & IN_IGNORED) {
            m_devices.remove(event.wd);
            return;
        }
        if (event.mask & kDeviceMask) touch = true;
    });
    if (touch) emit touched();
}
