#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Which other processes hold a camera open: the open file links under /proc/<pid>/fd that name a
// video device. Only this user's processes can be looked into, so a camera held by another user's
// program (or a system service) is not seen.
namespace CameraUsage {

struct Options {
    QString procRoot = QStringLiteral("/proc");
    // A wildcard over the link targets; "*" does not cross a "/".
    QString devicePattern = QStringLiteral("/dev/video*");
    // Left out: a camera we run ourselves is no other program's.
    qint64 ownPid = 0; // 0: this process
};

// The pids holding a matching device, ascending. Unreadable processes and entries are skipped.
// Blocking (a readlink per open file of every process): never call on the main thread.
QList<qint64> holders(const Options& options = {});

} // namespace CameraUsage
