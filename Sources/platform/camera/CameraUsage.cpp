/*
 * Finds camera users by walking the process folders and comparing the target of each open file
 * link with the device pattern. It keeps no state, so each call is a fresh snapshot, and a process
 * that exits during the walk just yields no links.
 */
#include "platform/camera/CameraUsage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <unistd.h>

namespace CameraUsage {

QList<qint64> holders(const Options& options) {
    const QRegularExpression device(QRegularExpression::wildcardToRegularExpression(options.devicePattern));
    const qint64 own = options.ownPid > 0 ? options.ownPid : qint64(::getpid());
    QList<qint64> found;
    const QStringList entries = QDir(options.procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // Skips entries such as "self", which are not numbers and would name a process twice.
        if (!numeric || pid <= 0 || pid == own) continue;
        // Another user's fd folder is not listable: it yields nothing, which is all we can know.
        const QString fdFolder = options.procRoot + '/' + entry + QStringLiteral("/fd");
        const QStringList fds = QDir(fdFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : fds) {
            const QString target = QFile::symLinkTarget(fdFolder + '/' + fd);
            if (!target.isEmpty() && device.match(target).hasMatch()) {
                found.append(pid);
                // One match is enough, so a process with several cameras open is listed once.
                break;
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace CameraUsage
