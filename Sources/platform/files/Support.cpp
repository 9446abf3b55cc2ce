#include "platform/files/Support.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Creates one folder with mode 0700 (the umask could only narrow it, chmod makes it exact). An
// existing folder is left as the user keeps it.
void makePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) ::chmod(native.constData(), 0700);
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
