/*
 * Judges camera access by opening the lowest-numbered video device and closing it again. The
 * folder listing picks the device, and the outcome of the open is turned into a status by one
 * shared rule. Later devices are not tried when the first one refuses.
 */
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
    // Other errors, such as EBUSY from a camera in use, say nothing about permission and so are no
    // refusal.
    return error == EACCES || error == EPERM ? Status::Denied : Status::Authorised;
}

namespace {
// The camera devices' numbers and names, lowest first.
QList<std::pair<int, QString>> devices(const QDir& dir) {
    static const QRegularExpression pattern(QStringLiteral("^video(\\d+)$"));
    QList<std::pair<int, QString>> out;
    for (const QString& name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch()) out.append({m.captured(1).toInt(), name});
    }
    // Sorted by number, so video2 comes before video10, which sorting by name would reverse.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

bool present(const QString& devRoot) { return !devices(QDir(devRoot)).isEmpty(); }

Status status(const QString& devRoot) {
    const QDir dir(devRoot);
    const QList<std::pair<int, QString>> devices = CameraAccess::devices(dir);
    if (devices.isEmpty()) return fromOpen(false, 0);
    const QByteArray path = QFile::encodeName(dir.filePath(devices.first().second));
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return Status::Authorised;
    }
    return fromOpen(true, errno);
}

} // namespace CameraAccess
