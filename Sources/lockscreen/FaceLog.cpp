#include "lockscreen/FaceLog.h"

#include "platform/Support.h"

#include <QFile>
#include <QSaveFile>

namespace FaceLog {

QString defaultPath() { return Support::dir(QStringLiteral("FaceUnlock")) + QStringLiteral("/log.txt"); }

void append(const QString& message, const QDateTime& at, const QString& path) {
    QByteArray content;
    {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly)) content = old.readAll();
    }
    if (content.size() > kTrimAbove) content = content.right(kKeepBytes);
    content += at.toUTC().toString(Qt::ISODate).toUtf8() + ' ' + message.toUtf8() + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return;
    file.write(content);
    file.commit();
}

} // namespace FaceLog
