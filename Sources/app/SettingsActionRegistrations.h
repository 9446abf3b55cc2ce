#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Lends the settings window what its buttons do, the live permission row of the calendar and the
// tour's demonstrations of other features.
void registerSettingsActions();

// How the buttons reach the running program; tests replace the parts they watch.
struct SettingsActionHooks {
    // Launches a child that outlives us; false when it could not start.
    std::function<bool(const QString& executable, const QStringList& arguments)> startDetached;
    std::function<QString()> programPath;
    std::function<qint64()> pid;
    // The normal quit, with its shut-down steps.
    std::function<void()> quit;
    // Puts back the stream volumes we changed.
    std::function<void()> restoreStreams;
    // Ends the process at once.
    std::function<void(int status)> endNow;
    // Puts the notch on the chosen display again.
    std::function<void()> place;
};
SettingsActionHooks& settingsActionHooks();

// The restart child: a shell that waits until `pid` is gone, then starts `program`. Both come in as
// arguments, never as part of the shell's text.
struct RestartCommand {
    QString executable;
    QStringList arguments;
};
RestartCommand restartCommand(const QString& program, qint64 pid);

// "Copy Permission Diagnostics": one "<name>: <status>" line per permission kind, in order.
QString permissionDiagnostics();
