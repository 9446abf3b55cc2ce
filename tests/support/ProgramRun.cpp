/*
 * Runs a child process inside offMain() and turns its end into a status and the text it printed. A
 * program that cannot be started leaves started false and the reason in err.
 */
#include "support/ProgramRun.h"

#include "support/OffMain.h"

#include <QProcess>

ProgramRun ProgramRun::of(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                          const QString& workingDirectory) {
    return offMain([=] {
        ProgramRun r;
        QProcess p;
        p.setProcessEnvironment(env);
        if (!workingDirectory.isEmpty()) p.setWorkingDirectory(workingDirectory);
        p.start(program, args);
        r.started = p.waitForStarted();
        if (!r.started) {
            r.err = p.errorString();
            return r;
        }
        // A program that reads standard input sees its end at once instead of waiting for the
        // deadline.
        p.closeWriteChannel();
        if (!p.waitForFinished(100000)) {
            p.kill();
            p.waitForFinished();
        }
        // A killed child does not count as a normal exit, so it gives -1, while an exit code of 3
        // stays 3.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    });
}
