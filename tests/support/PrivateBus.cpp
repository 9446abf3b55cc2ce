/*
 * Runs dbus-daemon as a child, reads the address it prints and puts that into
 * DBUS_SESSION_BUS_ADDRESS. stop() ends the daemon but leaves the variable pointing at the bus
 * that is gone; the destructor is what puts the earlier value back.
 */
#include "support/PrivateBus.h"

#include <QStandardPaths>

PrivateBus::~PrivateBus() {
    stop();
    // The address is stored just before the variable is changed, so while it is empty there is
    // nothing to restore. An unset variable and an empty one are told apart by m_hadPrevious.
    if (!m_address.isEmpty()) {
        if (m_hadPrevious)
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_previous);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

void PrivateBus::stop() {
    // Makes a second call harmless, as when the destructor follows an explicit stop().
    if (!m_daemon) return;
    m_daemon->terminate();
    if (!m_daemon->waitForFinished(2000)) m_daemon->kill();
    m_daemon->waitForFinished(1000);
    m_daemon.reset();
}

bool PrivateBus::start(QString* why, const QString& configFile) {
    const QString exe = QStandardPaths::findExecutable("dbus-daemon");
    if (exe.isEmpty()) {
        *why = "dbus-daemon is not installed";
        return false;
    }
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::SeparateChannels);
    const QString config = configFile.isEmpty() ? QStringLiteral("--session") : "--config-file=" + configFile;
    // Without forking, the daemon stays our own child, which terminate() can reach. The address
    // goes to descriptor 1, standard output, kept apart from its messages on standard error.
    m_daemon->start(exe, {config, "--nofork", "--nopidfile", "--print-address=1"});
    if (!m_daemon->waitForStarted(3000)) {
        *why = "dbus-daemon did not start: " + m_daemon->errorString();
        return false;
    }
    QByteArray line;
    // The line may come in pieces, so it is gathered up to its newline; the five seconds apply to
    // each wait.
    while (!line.contains('\n')) {
        if (!m_daemon->waitForReadyRead(5000)) {
            *why = "dbus-daemon printed no address: " + QString::fromUtf8(m_daemon->readAllStandardError());
            return false;
        }
        line += m_daemon->readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line.left(line.indexOf('\n')).trimmed());
    m_hadPrevious = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    m_previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return true;
}
