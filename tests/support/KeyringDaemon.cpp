/*
 * Launches gnome-keyring-daemon as a child, feeds it a password and polls the bus until its
 * default collection exists. start() opens a named D-Bus connection, which bus() hands out, so
 * bus() needs a start() that got as far as connecting. The address passed in serves that
 * connection alone; the child finds its bus through the environment it inherits. The destructor
 * drops the connection by name and ends the child.
 */
#include "support/KeyringDaemon.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

namespace {
const QString kSecrets = "org.freedesktop.secrets";
const QString kServicePath = "/org/freedesktop/secrets";
} // namespace

KeyringDaemon::~KeyringDaemon() {
    if (m_conn) QDBusConnection::disconnectFromBus("lumbra-keyring-test");
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Two seconds to end by itself, then a kill; the second wait reaps the child before the
        // QProcess goes away.
        if (!m_process.waitForFinished(2000)) m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool KeyringDaemon::start(const QString& busAddress, QString* why) {
    const QString exe = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (exe.isEmpty()) {
        *why = "gnome-keyring-daemon is not installed";
        return false;
    }
    m_process.start(exe, {"--foreground", "--unlock", "--components=secrets"});
    if (!m_process.waitForStarted(3000)) {
        *why = m_process.errorString();
        return false;
    }
    // The password goes in on standard input; the daemon reads it up to the end of input.
    m_process.write(QUuid::createUuid().toByteArray());
    m_process.waitForBytesWritten(2000);
    m_process.closeWriteChannel();
    m_conn.emplace(QDBusConnection::connectToBus(busAddress, "lumbra-keyring-test"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        // A daemon that has died ends the wait at once with its own error text, instead of using
        // up the ten seconds.
        if (m_process.state() == QProcess::NotRunning) {
            *why = "it exited: " + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        // The service name can be owned before the keyring is ready, so the name alone is not
        // enough. ReadAlias answers "/" while no collection has the alias "default".
        if (m_conn->interface()->isServiceRegistered(kSecrets).value()) {
            QDBusInterface service(kSecrets, kServicePath, "org.freedesktop.Secret.Service", *m_conn);
            QDBusReply<QDBusObjectPath> alias = service.call("ReadAlias", "default");
            if (alias.isValid() && alias.value().path() != "/") return true;
        }
        QThread::msleep(20);
    }
    *why = "no login keyring appeared: " + QString::fromUtf8(m_process.readAllStandardError());
    return false;
}
