#include "lockscreen/FaceLog.h"

#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace FaceLog {

QString defaultPath() { return Support::dir(QStringLiteral("FaceUnlock")) + QStringLiteral("/log.txt"); }

void append(const QString& message, const QDateTime& at, const QString& path) {
    const QByteArray line = at.toUTC().toString(Qt::ISODate).toUtf8() + ' ' + message.toUtf8() + '\n';
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kTrimAbove) {
        // Only the part kept is read: the file is cut once in a while, not read for every line.
        QByteArray kept;
        QFile old;
        if (ReadFile::open(old, path, std::numeric_limits<qint64>::max()) && old.seek(old.size() - kKeepBytes))
            kept = old.read(kKeepBytes);
        SaveFile::writePrivate(path, kept + line);
        return;
    }
    SaveFile::append(path, line);
}

} // namespace FaceLog
