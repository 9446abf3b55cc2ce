/*
 * Starts a program on a pseudo-terminal with fork and execve, and learns through a close-on-exec
 * pipe whether the exec failed. On success a Drain thread takes over the master and discards what
 * it reads. stop() signals the group, reaps the child and only then ends the Drain, so the program
 * can still write while it shuts down.
 */
#include "platform/process/PtySpawn.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Reads the terminal's output so the program never blocks on a full terminal.
struct PtySpawn::Drain {
    // Owned by the Drain once it is constructed; start() closes it itself on the earlier failure
    // paths.
    int master = -1;
    std::atomic<bool> quit{false};
    std::thread thread;

    explicit Drain(int fd) : master(fd) {
        thread = std::thread([this] {
            char buffer[4096];
            while (!quit) {
                pollfd p{master, POLLIN, 0};
                // The 100 ms limit is what lets the thread notice quit while the terminal is
                // silent.
                const int n = ::poll(&p, 1, 100);
                if (n < 0 && errno != EINTR) break;
                if (n > 0) {
                    const ssize_t got = ::read(master, buffer, sizeof buffer);
                    // One read per poll, because this descriptor blocks. When the slave side is
                    // gone the read fails with EIO and the thread ends.
                    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
                }
            }
        });
    }
    ~Drain() {
        quit = true;
        // Joined before the close, so the thread never polls a closed or reused descriptor.
        if (thread.joinable()) thread.join();
        ::close(master);
    }
};

std::unique_ptr<PtySpawn> PtySpawn::start(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder, const QStringList& environment) {
    if (!program.startsWith(u'/')) return nullptr;
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<QByteArray> argStore{QFile::encodeName(program)};
    for (const QString& a : arguments) argStore.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envStore;
    for (const QString& e : environment) envStore.push_back(e.toLocal8Bit());
    // These hold pointers into the two stores, which must stay unchanged until the exec. execve
    // needs the null entry that ends each list.
    std::vector<char*> argv, envp;
    for (QByteArray& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray cwd = QFile::encodeName(workingFolder);

    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return nullptr;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(master);
        ::close(slave);
        return nullptr;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(master);
        ::close(slave);
        ::close(report[0]);
        ::close(report[1]);
        return nullptr;
    }
    // The new session comes first: it permits taking the controlling terminal and makes the group
    // id equal the pid, which stop() relies on.
    if (pid == 0) {
        ::close(report[0]);
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        // A slave numbered 7 is now surplus, but one numbered 0 to 2 is itself a standard stream
        // and must stay open.
        if (slave > 2) ::close(slave);
        if (::chdir(cwd.constData()) == 0) ::execve(argv[0], argv.data(), envp.data());
        // A failed chdir arrives here too. errno is saved before another call can change it.
        const int why = errno;
        (void)!::write(report[1], &why, sizeof why);
        ::_exit(127);
    }
    ::close(slave);
    ::close(report[1]);
    // The pipe closes on a successful exec; an errno arriving means it failed.
    int why = 0;
    // Blocks until the exec or the failure report. End of file comes only because our own write
    // end is closed above.
    ssize_t got;
    do got = ::read(report[0], &why, sizeof why);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        ::close(master);
        return nullptr;
    }
    std::unique_ptr<PtySpawn> spawn(new PtySpawn);
    spawn->m_pid = pid;
    spawn->m_drain = std::make_unique<Drain>(master);
    return spawn;
}

void PtySpawn::stop() {
    if (m_stopped || m_pid <= 0) return;
    m_stopped = true;
    ::kill(-m_pid, SIGTERM);
    bool reaped = false;
    // Twenty polls of 50 ms give the group about a second; waitpid returns 0 while the child still
    // runs.
    for (int i = 0; i < 20 && !reaped; ++i) {
        reaped = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Whatever of the group is left (the program's own children too) is ended for good.
    ::kill(-m_pid, SIGKILL);
    if (!reaped) ::waitpid(m_pid, nullptr, 0);
    m_drain.reset();
}

PtySpawn::~PtySpawn() { stop(); }
