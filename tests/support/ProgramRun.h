#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a program in a child process, waited for off the main thread (a generous deadline,
// then killed): its exit status and what it printed.
struct ProgramRun {
    bool started = false;
    int status = -1; // -1 when it crashed, was killed or never started
    QString out;
    QString err;

    static ProgramRun of(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                         const QString& workingDirectory = {});
};
