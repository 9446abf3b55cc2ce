/*
 * Runs child processes to their end within a time limit, for callers on worker threads. run, both
 * forms of runDetailed and runWithInput lead to runChild, which uses a QProcess local to the call;
 * the calls share nothing but the flag for the refusal warning. startDetached stands apart: it
 * waits for no result and has no thread check.
 */
#include "platform/process/Shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

// False when there is no application object, so children may then run from whichever thread calls.
bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void warnRefusedOnce(const QString& executable) {
    // One flag for the whole process: after the first refusal, later ones are silent even for
    // another executable.
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) qWarning("Shell: refused to run %s on the main thread", qPrintable(executable));
}

} // namespace

namespace Shell {

namespace {
ShellResult runChild(const QString& executable, const QStringList& arguments, int timeoutMs,
                     const QStringList& environment, const QByteArray* input) {
    ShellResult result;
    if (onMainThread()) {
        warnRefusedOnce(executable);
        result.refused = true;
        return result;
    }
    // One deadline covers starting and running: of 60000 ms, a start that takes 200 leaves 59800.
    // Negative values become 0, as QProcess would take -1 as no limit.
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    QProcess child;
    child.setProgram(executable);
    child.setArguments(arguments);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment) {
            // Split at the first sign, so "A=b=c" sets A to "b=c". Entries without one, or with an
            // empty name, are skipped.
            const qsizetype eq = entry.indexOf('=');
            if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        child.setProcessEnvironment(env);
    }
    if (!input) child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    // Its own process group, so a timeout also ends whatever the child started.
    child.setChildProcessModifier([] { ::setpgid(0, 0); });
    child.start(input ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!child.waitForStarted(int(qMax<qint64>(0, deadline.remainingTime())))) {
        // A start that fails or uses up the time ends here, with started and timedOut both false.
        child.kill();
        child.waitForFinished(1000);
        return result;
    }
    result.started = true;
    if (input) {
        // Written while waiting below, so a child that answers as it reads never stalls on a full pipe.
        child.write(*input);
        child.closeWriteChannel();
    }
    if (!child.waitForFinished(int(qMax<qint64>(0, deadline.remainingTime())))) {
        result.timedOut = true;
        // Read before the child is reaped, while the pid still names it. The negative pid reaches
        // the whole group made by setpgid.
        const qint64 pid = child.processId();
        if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
        child.kill();
        child.waitForFinished(2000);
    } else if (child.exitStatus() == QProcess::NormalExit) {
        // A child ended by a signal of its own skips this and keeps exitCode -1 with timedOut
        // false.
        result.exitCode = child.exitCode();
    }
    result.output = QString::fromUtf8(child.readAllStandardOutput());
    return result;
}
} // namespace

ShellResult runDetailed(const QString& executable, const QStringList& arguments, int timeoutMs) {
    return runChild(executable, arguments, timeoutMs, {}, nullptr);
}

ShellResult runDetailed(const QString& executable, const QStringList& arguments, int timeoutMs,
                        const QStringList& environment) {
    return runChild(executable, arguments, timeoutMs, environment, nullptr);
}

ShellResult runWithInput(const QString& executable, const QStringList& arguments, const QByteArray& input,
                         int timeoutMs) {
    return runChild(executable, arguments, timeoutMs, {}, &input);
}

QString run(const QString& executable, const QStringList& arguments, int timeoutMs) {
    ShellResult result = runDetailed(executable, arguments, timeoutMs);
    // Only a timeout discards the output; a child that exits with a nonzero status still has its
    // text returned.
    return result.timedOut ? QString() : result.output;
}

bool startDetached(const QString& executable, const QStringList& arguments) {
    QProcess child;
    child.setProgram(executable);
    child.setArguments(arguments);
    // With null devices the child does not hold on to this process's standard streams after we are
    // gone.
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    return child.startDetached();
}

} // namespace Shell
