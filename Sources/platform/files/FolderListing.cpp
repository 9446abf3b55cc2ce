#include "platform/files/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
QSet<QString> namesIn(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}
} // namespace

FolderListing::FolderListing(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder),
      m_list(
          this, [folder] { return namesIn(folder); }, [this](const QSet<QString>& names) { emit listed(names); }) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderListing::onEvents);
    // The watch exists before the first listing, so nothing created in between is missed.
    m_list.request();
}

FolderListing::~FolderListing() {
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

void FolderListing::onEvents() {
    // What changed is read from the listing; the events only say when to look.
    alignas(inotify_event) char buffer[4096];
    while (::read(m_fd, buffer, sizeof buffer) > 0) {}
    if (m_delay && !m_delay->done()) return; // the burst's listing is already on its way
    m_delay = Clock::current().after(kDelay, this, [this] { m_list.request(); });
}
