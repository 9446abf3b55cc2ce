#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The processes of /proc: names, resident memory and processor use measured over an interval (the
// kernel's own figures are lifetime averages, which never show a process that just got busy), and
// the guarded SIGTERM that the statistics and ports pages send.
namespace Processes {

struct Process {
    qint32 pid = 0;
    QString name;
    double cpu = 0;        // percent of one core over the interval; may exceed 100
    double memMB = 0;      // resident, MiB
    quint64 startTime = 0; // clock ticks after boot: with the pid, the process's identity
    // Times per second it was switched onto a processor over the interval, when asked for and
    // readable: a sleeping program that wakes often shows here though it uses little time.
    std::optional<double> wakeups;
};

// What /proc/<pid>/stat says (the fields the lists need).
struct Stat {
    QString comm;
    quint64 ticks = 0; // user + system time
    quint64 startTime = 0;
    qint64 rssPages = 0;
    bool kernelThread = false;
};
std::optional<Stat> parseStat(const QByteArray& line);
// The name shown for a process: its program's file name from the command line, or the kernel's
// (truncated) name when the command line is empty or names something else.
QString displayName(const QString& comm, const QByteArray& cmdline);

// Blocking: two looks at /proc, `intervalMs` apart; unordered. Kernel threads are left out: they
// are no program one could quit. With `wakeups` each look also reads the scheduler's count of the
// process (one more small file a process). Never call on the main thread.
QList<Process> sample(int intervalMs, const QString& procRoot = QStringLiteral("/proc"), bool wakeups = false);

// One look at /proc, and the processes measured between two of them `seconds` apart.
struct Reading {
    Stat stat;
    QByteArray cmdline;
    std::optional<quint64> switches; // times switched in so far
};
using Readings = QHash<qint32, Reading>;
Readings readAll(const QString& procRoot, bool wakeups);
QList<Process> between(const Readings& before, const Readings& after, double seconds);
// The times a task was switched in, from its "schedstat" line (run time, wait time, run count) or,
// where the kernel keeps no such file, from the two context-switch counts of its "status".
std::optional<quint64> parseSchedstat(const QByteArray& line);
std::optional<quint64> parseStatusSwitches(const QByteArray& status);
// The start time of a running process; none when it is gone or unreadable.
std::optional<quint64> startTime(qint32 pid, const QString& procRoot = QStringLiteral("/proc"));
// The command name of a running process (the kernel's name).
QString command(qint32 pid, const QString& procRoot = QStringLiteral("/proc"));

// Processor time used so far by each program, for rates measured over a long interval.
struct CpuTime {
    double seconds = 0;    // user + system time
    quint64 startTime = 0; // with the pid, the process's identity
    QString path;          // the executable, else the command line's program, else the kernel's name
};
using CpuTimes = QHash<qint32, CpuTime>;
// Blocking: one look at /proc; kernel threads are left out.
CpuTimes cpuTimes(const QString& procRoot = QStringLiteral("/proc"));
// Percent of one core each process used between two looks `seconds` apart, busiest first. A
// process that started in between counts all of its time.
QList<std::pair<double, QString>> busiest(const CpuTimes& before, const CpuTimes& after, double seconds);

enum class Outcome {
    Sent,    // SIGTERM went to the listed process
    Refused, // pid 0 (our process group), 1 (init) or below: never signalled
    Own,     // our own process: the caller quits the normal way instead
    Gone,    // no process, or another process now holds that pid
    Failed,  // the signal was not allowed
};
// Whether a pid may be signalled at all, before looking at /proc.
Outcome guard(qint32 pid);
// Blocking: sends SIGTERM only when the pid still belongs to the process that was listed with
// that start time. Never call on the main thread.
Outcome terminate(qint32 pid, quint64 startTime, const QString& procRoot = QStringLiteral("/proc"));

} // namespace Processes
