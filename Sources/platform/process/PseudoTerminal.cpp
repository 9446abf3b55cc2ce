/*
 * Runs a program on an openpty pair through QProcess and turns what arrives at the master into
 * data signals. After start(), a notifier on the master drives readable(). A session ends in one
 * of two ways: the child exits and the handler from start() cleans up, or close() lets go of the
 * process first and a second handler reports the end. m_process tells them apart, as the first
 * handler acts only while it still points at its own process.
 */
#include "platform/process/PseudoTerminal.h"

#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal(QObject* parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal() {
    if (m_process) {
        m_process->disconnect(this);
        close();
    }
}

QString PseudoTerminal::loginShell() {
    const QString env = qEnvironmentVariable("SHELL");
    if (!env.isEmpty()) return env;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_shell && *pw->pw_shell)
        return QString::fromLocal8Bit(pw->pw_shell);
    if (QFileInfo(QStringLiteral("/bin/zsh")).isExecutable()) return QStringLiteral("/bin/zsh");
    return QStringLiteral("/bin/sh");
}

PseudoTerminal::Result PseudoTerminal::start(const Launch& launch, QString* error) {
    if (m_running) return Result::Started;
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return Result::NoTerminal;
    // Neither side leaks into other children; the shell's copies are made by dup2 below.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so the loop in readable() stops with EAGAIN once drained and does not hang the
    // thread.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    auto* process = new QProcess(this);
    process->setProgram(launch.program);
    process->setArguments(launch.arguments);
    process->setProcessEnvironment(launch.environment);
    process->setWorkingDirectory(launch.workingDirectory);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child after the null devices are in place and replaces them with the slave.
    // setsid comes first: only a session leader can take a controlling terminal.
    process->setChildProcessModifier([slave] {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
    });
    // The child inherits the slave, so ours is closed only afterwards; kept open, it would stop
    // the master from ever reporting the other side gone.
    process->start();
    ::close(slave);
    if (!process->waitForStarted(5000)) {
        if (error) *error = process->errorString();
        delete process;
        ::close(master);
        return Result::NotStarted;
    }
    m_master = master;
    m_process = process;
    m_pid = process->processId();
    m_running = true;
    m_notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PseudoTerminal::readable);
    connect(process, &QProcess::finished, this, [this, process] {
        if (process != m_process) return;
        // Whatever the shell wrote last is still in the master.
        readable();
        // State is reset before the signal, so a receiver of finished can call start() again at
        // once.
        m_running = false;
        closeMaster();
        m_process = nullptr;
        process->deleteLater();
        emit finished();
    });
    return Result::Started;
}

void PseudoTerminal::readable() {
    if (m_master < 0) return;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            emit data(QByteArray(buffer, int(n)));
            continue;
        }
        // EIO: the slave side has closed; nothing more will come.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            // A hung-up descriptor stays readable and would fire the notifier without end. The
            // pointer is null when a receiver of data called close() during the loop.
            if (m_notifier) m_notifier->setEnabled(false);
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

bool PseudoTerminal::write(const QByteArray& bytes) {
    if (m_master < 0 || !m_running || bytes.isEmpty()) return false;
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) > 0;
}

void PseudoTerminal::closeMaster() {
    // The notifier goes before the descriptor, whose number may be reused once closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0) ::close(m_master);
    m_master = -1;
}

void PseudoTerminal::close() {
    QProcess* process = m_process;
    const qint64 pid = m_pid;
    closeMaster();
    m_running = false;
    if (!process) return;
    // The old shell keeps ending on its own: its finished signal no longer touches this session,
    // and it is killed with its whole group if the hang-up did not end it.
    m_process = nullptr;
    // Without a parent the process outlives this object, so the timer below can still reach it.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, this, [this, process] {
        process->deleteLater();
        emit finished();
    });
    // With the process as context, the timer lapses if it is deleted earlier. setsid made the
    // group id equal the pid, so pid 4200 is killed as -4200.
    QTimer::singleShot(1000, process, [process, pid] {
        if (process->state() != QProcess::NotRunning && pid > 0) ::kill(-pid_t(pid), SIGKILL);
    });
}
