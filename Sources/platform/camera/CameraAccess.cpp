#include "platform/camera/CameraAccess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace CameraAccess {

Status fromOpen(bool exists, int error) {
    if (!exists) return Status::Authorised;
    return error == EACCES || error == EPERM ? Status::Denied : Status::Authorised;
}

Status status(const QString& devRoot) {
    static const QRegularExpression pattern(QStringLiteral("^video(\\d+)$"));
    const QDir dir(devRoot);
    QList<std::pair<int, QString>> devices;
    for (const QString& name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch()) devices.append({m.captured(1).toInt(), name});
    }
    if (devices.isEmpty()) return fromOpen(false, 0);
    std::sort(devices.begin(), devices.end());
    const QByteArray path = QFile::encodeName(dir.filePath(devices.first().second));
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return Status::Authorised;
    }
    return fromOpen(true, errno);
}

} // namespace CameraAccess
