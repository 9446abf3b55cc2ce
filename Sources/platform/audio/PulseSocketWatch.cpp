/*
 * Watches a folder and its parent through one inotify descriptor and turns the kernel's events
 * into a yes or no: is it worth trying the sound server's socket now? The constructor sets up both
 * watches; takeEvents then drains the descriptor, drops the folder's watch when the folder
 * vanishes and sets it again when the parent reports the name anew.
 */
#include "platform/audio/PulseSocketWatch.h"

#include "platform/files/InotifyEvents.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IN_ATTRIB is here because a socket can exist before its permissions let this user in. IN_ONLYDIR
// makes the watch fail if the path is not a directory.
constexpr uint32_t kFolderMask = IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR;
constexpr uint32_t kParentMask = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;
const char kSocket[] = "native";

bool hasSocket(const QByteArray& folder) {
    struct stat st {};
    return ::stat((folder + '/' + kSocket).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

QString PulseSocketWatch::defaultFolder() {
    if (qEnvironmentVariableIsSet("PULSE_SERVER")) return {};
    const QString runtime = qEnvironmentVariable("PULSE_RUNTIME_PATH");
    if (!runtime.isEmpty()) return runtime;
    const QString user = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return user.isEmpty() ? QString() : user + QStringLiteral("/pulse");
}

PulseSocketWatch::PulseSocketWatch(const QString& folder) {
    if (folder.isEmpty()) return;
    const QFileInfo info(folder);
    m_folder = QFile::encodeName(info.absoluteFilePath());
    m_name = QFile::encodeName(info.fileName());
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    // The parent too, so a folder made (or made again) after the start is followed.
    m_parentWatch = ::inotify_add_watch(m_fd, QFile::encodeName(info.absolutePath()).constData(), kParentMask);
    watchFolder();
    // One working watch is enough to keep the descriptor, so a folder that does not exist yet
    // still leaves fd() valid.
    if (m_parentWatch < 0 && m_folderWatch < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

PulseSocketWatch::~PulseSocketWatch() {
    if (m_fd >= 0) ::close(m_fd);
}

void PulseSocketWatch::watchFolder() { m_folderWatch = ::inotify_add_watch(m_fd, m_folder.constData(), kFolderMask); }

bool PulseSocketWatch::takeEvents() {
    if (m_fd < 0) return false;
    bool socket = false;
    readInotifyEvents(m_fd, [&](const inotify_event& event) {
        const QByteArray name = event.len ? QByteArray(event.name) : QByteArray();
        // Tested first: an overflow event carries wd -1, the same value as a watch that is not
        // set.
        if (event.mask & IN_Q_OVERFLOW) {
            socket = true; // events were lost: one look costs little
        } else if (event.wd == m_folderWatch && (event.mask & IN_IGNORED)) {
            m_folderWatch = -1; // the folder went away; its parent reports a new one
        } else if (event.wd == m_folderWatch && name == kSocket) {
            socket = true;
        } else if (event.wd == m_parentWatch && name == m_name) {
            watchFolder();
            // The server may have made its socket before the watch took hold.
            socket = socket || hasSocket(m_folder);
        }
    });
    return socket;
}
