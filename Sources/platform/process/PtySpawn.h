#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// A program started on a pseudo-terminal of its own, as if a user had opened it in a terminal:
// no shell, a new session (so the whole process group can be ended), the terminal as its standard
// input, output and error. Whatever it writes is read and dropped.
class PtySpawn {
public:
    // Starts the program (an absolute path) with exactly the given environment ("NAME=value").
    // None when it could not start.
    static std::unique_ptr<PtySpawn> start(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder, const QStringList& environment);
    ~PtySpawn();
    PtySpawn(const PtySpawn&) = delete;
    PtySpawn& operator=(const PtySpawn&) = delete;

    int pid() const { return m_pid; }
    // Ends the whole process group: SIGTERM, then SIGKILL after a second. Blocks up to about 1 s.
    void stop();

private:
    PtySpawn() = default;
    struct Drain;
    int m_pid = -1;
    bool m_stopped = false;
    std::unique_ptr<Drain> m_drain;
};
