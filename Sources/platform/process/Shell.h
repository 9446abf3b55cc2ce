#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Child processes. The executable gets its arguments as a list, never through a shell; the
// environment and working folder are inherited, standard input reads as empty.
//
// run and runDetailed block until the child exits and are refused on the main thread (they return
// at once with nothing). Callers hand them to a worker (QtConcurrent::run) and bring the text back.
namespace Shell {

struct ShellResult {
    QString output;        // standard output, UTF-8 with invalid bytes replaced; untrimmed
    bool started = false;  // the child was launched
    bool refused = false;  // called on the main thread; nothing ran
    bool timedOut = false; // killed after the time limit
    int exitCode = -1;     // -1 unless the child exited normally
};

// Runs the child and returns what it wrote to standard output. Empty when it could not start, was
// refused or was killed after `timeoutMs` (a cut-off output is not passed on as a full one).
// Standard error is discarded as it comes, so a talkative child never stalls.
QString run(const QString& executable, const QStringList& arguments, int timeoutMs = 60000);

// The same with the details. On a timeout `output` holds what came before the kill.
ShellResult runDetailed(const QString& executable, const QStringList& arguments, int timeoutMs = 60000);
// The same with "NAME=value" entries added to the inherited environment.
ShellResult runDetailed(const QString& executable, const QStringList& arguments, int timeoutMs,
                        const QStringList& environment);

// The same with `input` written to standard input, which is then closed.
ShellResult runWithInput(const QString& executable, const QStringList& arguments, const QByteArray& input,
                         int timeoutMs = 60000);

// Launches a child that outlives this call (and this process); does not block, so it is allowed on
// the main thread. False when it could not be launched.
bool startDetached(const QString& executable, const QStringList& arguments);

} // namespace Shell
