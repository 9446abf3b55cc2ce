#include "platform/process/HelperProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Between fork and exec: the child's standard output becomes the pipe's write end, and the child
// ends with us.
std::function<void()> outputInto(int writeFd) {
    const pid_t parentPid = ::getpid();
    return [writeFd, parentPid] {
        // Only async-signal-safe calls: this runs between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parentPid) ::_exit(0);
        if (writeFd == STDOUT_FILENO)
            ::fcntl(STDOUT_FILENO, F_SETFD, 0);
        else
            ::dup2(writeFd, STDOUT_FILENO);
    };
}

} // namespace

HelperProcess::~HelperProcess() {
    if (m_cancelFd >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] auto n = ::write(m_cancelFd, &one, sizeof one);
    }
    if (m_reader.joinable()) m_reader.join();
    if (m_cancelFd >= 0) ::close(m_cancelFd);
    if (m_process) {
        m_process->disconnect();
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
        m_process->deleteLater();
    }
}

bool HelperProcess::start(const Launch& launch, QObject* parent, Output output, std::function<void()> ended,
                          std::function<void()> failed) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    const int cancelFd = ::eventfd(0, EFD_CLOEXEC);
    if (cancelFd < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    m_cancelFd = cancelFd;
    auto* proc = new QProcess(parent);
    m_process = proc;
    proc->setProgram(launch.program);
    proc->setArguments(launch.arguments);
    proc->setProcessEnvironment(launch.environment);
    // Standard output goes to our own pipe, read on a thread of its own; Qt leaves fd 1 alone.
    proc->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    proc->setStandardInputFile(QProcess::nullDevice());
    proc->setStandardErrorFile(QProcess::nullDevice());
    const int writeFd = out[1];
    proc->setChildProcessModifier(outputInto(writeFd));
    // The callbacks live in the connections, so they survive this helper being destroyed by them.
    QObject::connect(proc, &QProcess::finished, proc, [ended] { ended(); });
    QObject::connect(proc, &QProcess::errorOccurred, proc, [this, failed](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        if (m_starting)
            m_failedWhileStarting = true;
        else
            failed();
    });

    m_starting = true;
    proc->start();
    m_starting = false;
    ::close(writeFd);
    if (m_failedWhileStarting) {
        ::close(out[0]);
        failed();
        return true;
    }
    m_reader = std::thread(&HelperProcess::readLoop, out[0], cancelFd, std::move(output));
    return true;
}

std::optional<qint64> HelperProcess::processId() const {
    if (!m_process) return std::nullopt;
    const qint64 pid = m_process->processId();
    return pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

void HelperProcess::stop() {
    // `ended` may destroy this helper inside a wait: only the process is used from here on.
    const QPointer<QProcess> proc = m_process;
    if (!proc) return;
    proc->terminate();
    if (!proc->waitForFinished(1000) && proc) {
        proc->kill();
        proc->waitForFinished(1000);
    }
}

void HelperProcess::readLoop(int fd, int cancelFd, const Output& output) {
    std::vector<char> buf(64 * 1024);
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break; // end of file: the child is gone
        output(buf.data(), n);
    }
    ::close(fd);
}

bool HelperProcess::startDetached(const Launch& launch) {
    QProcess p;
    p.setProgram(launch.program);
    p.setArguments(launch.arguments);
    p.setProcessEnvironment(launch.environment);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}

QByteArray HelperProcess::firstOutput(const Launch& launch, qsizetype maxBytes, int timeoutMs) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    QProcess p;
    p.setProgram(launch.program);
    p.setArguments(launch.arguments);
    p.setProcessEnvironment(launch.environment);
    p.setStandardInputFile(QProcess::nullDevice());
    // Standard output goes to our own pipe, so its end is seen; standard error is left alone.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setChildProcessModifier(outputInto(out[1]));
    p.start();
    ::close(out[1]);
    QByteArray data;
    if (p.waitForStarted()) {
        QElapsedTimer clock;
        clock.start();
        data.resize(maxBytes);
        qsizetype got = 0;
        while (got < maxBytes) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0) break;
            pollfd fd{out[0], POLLIN, 0};
            const int ready = ::poll(&fd, 1, int(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            const ssize_t n = ::read(out[0], data.data() + got, size_t(maxBytes - got));
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break; // closed
            got += n;
        }
        data.truncate(got);
    }
    ::close(out[0]);
    if (p.state() != QProcess::NotRunning) {
        p.terminate();
        if (!p.waitForFinished(1000)) {
            p.kill();
            p.waitForFinished(-1);
        }
    }
    return data;
}

bool HelperProcess::ownedFile(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return false;
    // Whoever can write the file can run code inside our helper.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return false;
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}
