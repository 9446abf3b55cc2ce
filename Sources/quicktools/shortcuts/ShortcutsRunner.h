#pragma once

#include "platform/files/ShortcutScripts.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <optional>

// The user's Shortcuts: executable files in the Shortcuts folder, listed and run by name. A run
// reports success only when the script exited with status 0.
class ShortcutsRunner : public QObject {
    Q_OBJECT
public:
    static ShortcutsRunner& shared();
    // A runner over another folder (tests); the shared one asks ShortcutScripts::folder at each use.
    explicit ShortcutsRunner(std::function<QString()> folder, QObject* parent = nullptr);

    // Lists another folder from now on (the snapshot scenes' sample).
    void setFolder(std::function<QString()> folder) { m_folder = std::move(folder); }
    // The folder listed now.
    QString folder() const { return m_folder ? m_folder() : QString(); }

    QStringList names() const { return m_names; }
    // The Shortcut started last whose run has not ended; the first run to end clears it.
    std::optional<QString> running() const { return m_running; }

    // Lists the Shortcuts in the background and publishes their names; then calls done, if given.
    void load(std::function<void()> done = {});
    // Runs the Shortcut of that exact name in the background: "Ran <name>" after exit status 0,
    // "Couldn't run <name>" otherwise, and at once for a name that is not a Shortcut.
    void run(const QString& name);

    // Runs the Shortcut of that exact name in the background with a private output file (see
    // ShortcutScripts::runForOutput) and hands what it wrote to done on the main thread; no HUD and
    // no change of running(): the caller says what the answer means.
    void runForOutput(const QString& name, int timeoutMs, std::function<void(const ShortcutScripts::Output&)> done);

    // How long a script may run before it is stopped and counted as failed.
    static constexpr int kTimeoutMs = 10 * 60 * 1000;
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

signals:
    void namesChanged();
    void runningChanged();
    // A run ended, with whether it succeeded (after its HUD).
    void finished(const QString& name, bool ok);

private:
    void setRunning(std::optional<QString> name);
    void failed(const QString& name);
    std::function<QString()> m_folder;
    QStringList m_names;
    std::optional<QString> m_running;
    QThreadPool m_pool;
    int m_timeoutMs = kTimeoutMs;
};
