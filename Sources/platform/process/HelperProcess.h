#pragma once

#include <QByteArray>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <thread>

class QObject;
class QProcess;

// A child program whose standard output is read on a thread of its own, straight from a pipe, so a
// busy main thread never holds it up. The child gets SIGTERM when this process dies. Destroying
// the helper stops the reading and kills a child that still runs.
class HelperProcess {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment;
    };
    // Runs on the reading thread, once per read.
    using Output = std::function<void(const char* data, qsizetype size)>;

    HelperProcess() = default;
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Starts the child; its QProcess is a child of `parent` and `ended`/`failed` run on the main
    // thread. `failed` (the program could not be launched) may run before start returns, as the
    // last thing start does; either may destroy this helper. False, with nothing started and
    // nothing called, when no pipe could be made.
    bool start(const Launch& launch, QObject* parent, Output output, std::function<void()> ended,
               std::function<void()> failed);
    std::optional<qint64> processId() const;
    // A child was launched and has not been let go of.
    bool launched() const { return !m_process.isNull(); }
    // SIGTERM, then SIGKILL when the child has not ended within a second; waits for it. `ended`
    // may run (and destroy this helper) on the way.
    void stop();

    // Fire and forget, without a pipe: true when the program was launched.
    static bool startDetached(const Launch& launch);
    // What the program writes first: its standard output until `maxBytes` have come, it closes it,
    // or `timeoutMs` have passed. Then the child is ended (SIGTERM, SIGKILL a second later) and
    // reaped before this returns. Empty when it could not be launched. Blocking: run it on a worker.
    static QByteArray firstOutput(const Launch& launch, qsizetype maxBytes, int timeoutMs);
    // A regular file that only its owner (us or root) can change.
    static bool ownedFile(const QString& path);

private:
    static void readLoop(int fd, int cancelFd, const Output& output);

    QPointer<QProcess> m_process;
    std::thread m_reader;
    int m_cancelFd = -1;
    bool m_starting = false;
    bool m_failedWhileStarting = false;
};
