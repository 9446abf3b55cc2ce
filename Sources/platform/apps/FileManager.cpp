/*
 * Asks the desktop over D-Bus to show a file, and opens folders through the desktop's URL handler.
 * The D-Bus request runs on a pool thread.
 */
#include "platform/apps/FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QtConcurrent>

namespace FileManager {

void reveal(const QString& path) {
    (void)QtConcurrent::run([path] {
        QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                        "org.freedesktop.FileManager1", "ShowItems");
        m << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Waits up to 5000 ms for an answer; a timeout also comes back as an error message and
        // leads to the fallback.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(m, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ErrorMessage) return;
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
        // QDesktopServices belongs on the GUI thread, so the pool thread only queues the call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [folder] { QDesktopServices::openUrl(folder); }, Qt::QueuedConnection);
    });
}

bool openFolder(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

} // namespace FileManager
