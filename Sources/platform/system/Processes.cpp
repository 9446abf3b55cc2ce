/*
 * Measures processes by comparing two looks at /proc, and sends a guarded SIGTERM. The stat parser
 * is the base of nearly everything: it supplies processor ticks, the kernel-thread flag and the
 * start time. The counters are totals since a process began, so rates come from subtracting an
 * earlier look from a later one. A pid can be reused, so both the subtraction and the signal
 * compare start times before treating two sightings as the same process. Files that vanish midway
 * read as empty and their process is skipped.
 */
#include "platform/system/Processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Processes {

namespace {
// How long a Stop waits for the process to end before the listing is taken again.
constexpr int kEndWaitMs = 1000;

// An unreadable file gives empty bytes, which the parsers reject. Longer content is cut at the
// limit, so a long command line may arrive incomplete.
QByteArray readFile(const QString& path, qint64 limit = 4096) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(limit);
}

QString pidPath(const QString& root, qint32 pid, const char* file) {
    return root + '/' + QString::number(pid) + '/' + QLatin1String(file);
}

// The processes' folders of /proc.
QList<qint32> pidsIn(const QString& root) {
    QList<qint32> out;
    for (const QString& entry : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        // The conversion fails for folders such as "self" or "net", which leaves just the
        // processes.
        const qint32 pid = entry.toInt(&ok);
        if (ok && pid > 0) out.append(pid);
    }
    return out;
}

long ticksPerSecond() {
    // Asked once and kept, since the value doesn't change while the system runs.
    static const long hz = [] {
        const long v = sysconf(_SC_CLK_TCK);
        return v > 0 ? v : 100;
    }();
    return hz;
}

double pageMB() {
    // With pages of 4096 bytes this is 1/256, so 256 resident pages count as 1 MiB.
    static const double mb = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return double(page > 0 ? page : 4096) / (1024.0 * 1024.0);
    }();
    return mb;
}

} // namespace

std::optional<Stat> parseStat(const QByteArray& line) {
    // "pid (comm) state ppid ..."; the name may hold spaces and parentheses, so the last ")" ends it.
    const qsizetype open = line.indexOf('(');
    // For "7 (a) b) S 1 ..." the first "(" and the last ")" enclose "a) b". Splitting the whole
    // line at spaces instead would shift every later index.
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open) return std::nullopt;
    const QList<QByteArray> f = line.mid(close + 1).simplified().split(' ');
    // After the name: state(0) ppid(1) ... utime(11) stime(12) ... starttime(19) vsize(20) rss(21).
    if (f.size() < 22) return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    Stat s;
    s.comm = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    s.ticks = f[11].toULongLong(&ok1) + f[12].toULongLong(&ok2);
    s.startTime = f[19].toULongLong(&ok3);
    if (!ok1 || !ok2 || !ok3) return std::nullopt;
    // Unlike ticks and start time, the page count and the flags aren't checked: a field that
    // doesn't convert counts as 0 and the line is still accepted.
    s.rssPages = f[21].toLongLong();
    constexpr quint64 kKernelThread = 0x00200000; // PF_KTHREAD
    s.kernelThread = (f[6].toULongLong() & kKernelThread) != 0;
    return s;
}

// Completes a name the kernel may have cut. "gnome-terminal-" fills all 15 characters, so
// "/usr/libexec/gnome-terminal-server" as first argument extends it to "gnome-terminal-server".
QString displayName(const QString& comm, const QByteArray& cmdline) {
    // The kernel keeps 15 characters of the name; a shorter one is whole.
    constexpr qsizetype kCommLength = 15;
    if (comm.size() < kCommLength) return comm;
    const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
    QString program = QString::fromUtf8(argv0).section('/', -1);
    // The file name is trusted only as a continuation of the kernel's name. An empty command line,
    // or one that names something else, such as an interpreter, leaves the short name.
    if (!program.startsWith(comm)) return comm;
    // A program that rewrote its title may have put its arguments into the first one.
    if (const qsizetype space = program.indexOf(' ', kCommLength); space > 0) program.truncate(space);
    return program;
}

std::optional<quint64> parseSchedstat(const QByteArray& line) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 3) return std::nullopt;
    bool ok = false;
    // The third number is the run count: "1200 300 45" gives 45.
    const quint64 n = f[2].toULongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<quint64> parseStatusSwitches(const QByteArray& status) {
    std::optional<quint64> voluntary, involuntary;
    for (const QByteArray& line : status.split('\n')) {
        // Matching at the start of the line keeps the two keys apart, since
        // "nonvoluntary_ctxt_switches:" contains the other key but doesn't begin with it.
        const auto value = [&](const char* key, std::optional<quint64>& into) {
            if (!line.startsWith(key)) return;
            bool ok = false;
            const quint64 n = line.mid(qsizetype(qstrlen(key))).trimmed().toULongLong(&ok);
            if (ok) into = n;
        };
        value("voluntary_ctxt_switches:", voluntary);
        value("nonvoluntary_ctxt_switches:", involuntary);
    }
    // One count alone would understate the total, so both are required: 150 voluntary and 20
    // involuntary switches give 170.
    if (!voluntary || !involuntary) return std::nullopt;
    return *voluntary + *involuntary;
}

Readings readAll(const QString& root, bool wakeups) {
    Readings out;
    for (const qint32 pid : pidsIn(root)) {
        const auto stat = parseStat(readFile(pidPath(root, pid, "stat")));
        if (!stat) continue; // ended between the listing and the read
        Reading l{*stat, readFile(pidPath(root, pid, "cmdline")), std::nullopt};
        // The one-line schedstat is far cheaper for the kernel to write than status.
        if (wakeups && !stat->kernelThread) {
            l.switches = parseSchedstat(readFile(pidPath(root, pid, "schedstat"), 128));
            // Reached when schedstat is absent or doesn't parse. If status fails too, the reading
            // stays without a count but is still kept for its processor time.
            if (!l.switches) l.switches = parseStatusSwitches(readFile(pidPath(root, pid, "status"), 8192));
        }
        out.insert(pid, std::move(l));
    }
    return out;
}

// Divides by the time that really passed, not by intervalMs: a sleep that overruns, or a slow
// second look, would otherwise inflate every rate.
QList<Process> sample(int intervalMs, const QString& procRoot, bool wakeups) {
    const Readings before = readAll(procRoot, wakeups);
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(ulong(std::max(1, intervalMs)));
    const Readings after = readAll(procRoot, wakeups);
    return between(before, after, std::max(0.001, double(clock.nsecsElapsed()) / 1e9));
}

// Goes through the later look only, so a process that ended in between is absent. With 100 ticks a
// second, going from 500 to 550 ticks over 2 seconds is 0.5 s of work, or 25 percent.
QList<Process> between(const Readings& before, const Readings& after, double seconds) {
    seconds = std::max(0.001, seconds);
    QList<Process> out;
    out.reserve(after.size());
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const Stat& now = it->stat;
        if (now.kernelThread) continue;
        // A process that started within the interval spent all of its time in it.
        quint64 base = 0;
        // A process new in the later look needs only its own count, because its base is 0. One
        // seen before needs a count in both looks.
        bool counted = it->switches.has_value();
        quint64 switchesBase = 0;
        if (const auto prev = before.constFind(it.key());
            prev != before.cend() && prev->stat.startTime == now.startTime) {
            // The counters are unsigned, so a base above the current value would wrap to a huge
            // number; the minimum turns that case into zero use.
            base = std::min(prev->stat.ticks, now.ticks);
            // Without an earlier count the base would stay 0 and the process's lifetime total
            // would pass for this interval's, so no rate is given.
            counted = counted && prev->switches.has_value();
            if (counted) switchesBase = std::min(*prev->switches, *it->switches);
        }
        const double busy = double(now.ticks - base) / double(ticksPerSecond());
        Process p{it.key(),
                  displayName(now.comm, it->cmdline),
                  busy / seconds * 100,
                  double(std::max<qint64>(0, now.rssPages)) * pageMB(),
                  now.startTime,
                  std::nullopt};
        if (counted) p.wakeups = double(*it->switches - switchesBase) / seconds;
        out << p;
    }
    return out;
}

CpuTimes cpuTimes(const QString& procRoot) {
    CpuTimes out;
    for (const qint32 pid : pidsIn(procRoot)) {
        const auto stat = parseStat(readFile(pidPath(procRoot, pid, "stat")));
        if (!stat || stat->kernelThread) continue;
        // Another user's executable link is unreadable; its command line usually names the program.
        QString path = QFileInfo(pidPath(procRoot, pid, "exe")).symLinkTarget();
        if (path.isEmpty()) {
            const QByteArray cmdline = readFile(pidPath(procRoot, pid, "cmdline"));
            const QString argv0 = QString::fromUtf8(cmdline.left(cmdline.indexOf('\0')));
            // Only an absolute first argument is taken as a path; a relative name or a rewritten
            // title falls back to the kernel's name.
            path = argv0.startsWith('/') ? argv0 : stat->comm;
        }
        // A replaced executable reads "/usr/bin/app (deleted)".
        if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
        out.insert(pid, {double(stat->ticks) / double(ticksPerSecond()), stat->startTime, path});
    }
    return out;
}

QList<std::pair<double, QString>> busiest(const CpuTimes& before, const CpuTimes& after, double seconds) {
    QList<std::pair<double, QString>> out;
    // Without a positive interval there is no rate to compute, and the division below would be by
    // zero.
    if (seconds <= 0) return out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        double base = 0;
        // A reused pid has another start time, so its base stays 0 and the old process's time
        // isn't subtracted from the new one's.
        if (const auto prev = before.constFind(it.key()); prev != before.cend() && prev->startTime == it->startTime)
            base = std::min(prev->seconds, it->seconds);
        out.append({(it->seconds - base) / seconds * 100, it->path});
    }
    // Ties keep the order of the hash, which is arbitrary, so equal values may swap places between
    // calls.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return out;
}

// The empty result also serves terminate: compared with an expected start time it is unequal, so a
// vanished process counts as a mismatch.
std::optional<quint64> startTime(qint32 pid, const QString& procRoot) {
    if (pid <= 0) return std::nullopt;
    const auto stat = parseStat(readFile(pidPath(procRoot, pid, "stat")));
    if (!stat) return std::nullopt;
    return stat->startTime;
}

QString command(qint32 pid, const QString& procRoot) {
    if (pid <= 0) return {};
    // The kernel ends the name with a newline, which trimmed() removes.
    return QString::fromUtf8(readFile(pidPath(procRoot, pid, "comm"), 256)).trimmed();
}

// Sent here means only that the pid may be signalled; nothing has been sent yet. The numbers below
// 1 matter because kill() takes 0 and negative values as groups of processes.
Outcome guard(qint32 pid) {
    if (pid <= 1) return Outcome::Refused;
    if (pid == qint32(getpid())) return Outcome::Own;
    return Outcome::Sent;
}

// The pid is checked first, then its start time, and only then is it signalled. Sent reports
// delivery, not that the process has ended: SIGTERM can be handled or ignored.
Outcome terminate(qint32 pid, quint64 expectedStart, const QString& procRoot) {
    if (const Outcome g = guard(pid); g != Outcome::Sent) return g;
#ifdef SYS_pidfd_open
    // A descriptor pins the process: once the start time matches, the signal cannot reach a
    // newcomer that took over the pid in between.
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        Outcome result = Outcome::Gone;
        // This must come after the descriptor is opened; a start time read earlier could belong to
        // a process that ended before the open.
        if (startTime(pid, procRoot) == expectedStart)
            result = syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0
                         ? Outcome::Sent
                         : (errno == ESRCH ? Outcome::Gone : Outcome::Failed);
        // Give it a moment to end, so a listing taken right after no longer shows it.
        if (result == Outcome::Sent) {
            // A pidfd becomes readable when its process ends, so the poll returns at once for a
            // quick exit and gives up after kEndWaitMs otherwise. The outcome is Sent either way.
            pollfd ended{fd, POLLIN, 0};
            ::poll(&ended, 1, kEndWaitMs);
        }
        ::close(fd);
        return result;
    }
    // Any other error, such as a kernel without this call, goes on to the plain kill below.
    if (errno == ESRCH) return Outcome::Gone;
#endif
    // The way without a descriptor compares the start time and signals by pid, and returns without
    // waiting for the process to end.
    if (startTime(pid, procRoot) != expectedStart) return Outcome::Gone;
    if (::kill(pid, SIGTERM) == 0) return Outcome::Sent;
    // ESRCH means the process ended after the check; other errors, such as a lack of permission,
    // are reported as Failed.
    return errno == ESRCH ? Outcome::Gone : Outcome::Failed;
}

} // namespace Processes
