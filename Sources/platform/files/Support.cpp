#include "platform/files/Support.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates one folder with mode 0700. A folder of ours that is already there is made 0700 too:
// whatever made it first (a path made whole with the umask's 0755, an older version) must not
// leave the clips, prints and socket readable by others. A link or another user's folder is left
// alone; writes below it are the caller's to refuse.
void makePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0700) ::fchmod(fd, 0700);
    ::close(fd);
}

} // namespace

namespace Support {

QString root(const QString& homeFolder) {
    const QString home = QDir::cleanPath(homeFolder);
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.isEmpty() && QDir::isAbsolutePath(data) && home == QDir::cleanPath(QDir::homePath()))
        return QDir::cleanPath(data) + "/Zorbel";
    return home + "/.local/share/Zorbel";
}

QString dir(const QString& name) {
    const QString base = root(QDir::homePath());
    // The data folder above ours is shared with other programs: normal permissions.
    QDir().mkpath(QFileInfo(base).path());
    makePrivateFolder(base);
    QString path = base;
    for (const QString& part : name.split('/', Qt::SkipEmptyParts)) {
        path += '/' + part;
        makePrivateFolder(path);
    }
    return path;
}

} // namespace Support
