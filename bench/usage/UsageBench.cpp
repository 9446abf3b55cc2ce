// lumbra_bench_usage HOME: the usage meter's own scan over HOME's agent logs, timed. Prints the
// sums of the 30-day window and the timings; exits 1 when the sums differ from HOME/planted.txt.
#include "agents/AIUsage.h"
#include "core/DayKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Linux reports ru_maxrss in KiB, hence the division. It is the high-water mark of the whole
// process, so the printed figure covers all the passes together.
long peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumbra_bench_usage HOME\n");
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[1]);
    const QString projects = home + "/.claude/projects";
    // One now serves the window and all the passes, so a run that crosses midnight still works on
    // the same 30 days.
    const QDateTime now = QDateTime::currentDateTime();
    const QList<AIUsage::Day> window = AIUsage::lastDays(30, now);
    QStringList keys;
    for (const AIUsage::Day& d : window) keys << DayKey::of(d.date);
    // Starts empty, which makes the first claudePass the cold one; the two later calls get the
    // same cache as the first pass left it. codexPass takes no cache.
    QHash<QString, AIUsage::CacheEntry> cache;

    QElapsedTimer timer;
    timer.start();
    const AIUsage::ClaudePass cold = AIUsage::claudePass(projects, window, keys, cache, now);
    AIUsage::codexPass(home + "/.codex/sessions", window, keys, now);
    // Covers the Claude and the Codex pass, while rescan_ms and append_ms time claudePass alone.
    const qint64 coldMs = timer.elapsed();

    timer.restart();
    AIUsage::claudePass(projects, window, keys, cache, now);
    const qint64 rescanMs = timer.elapsed();

    // One line more in the largest transcript: that file alone is read again.
    QString largest;
    // Starts below zero so that even an empty transcript can be chosen.
    qint64 size = -1;
    for (QDirIterator it(projects, {"*.jsonl"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (it.fileInfo().size() > size) {
            size = it.fileInfo().size();
            largest = path;
        }
    }
    // Stays -1 in the output when there is no transcript or it cannot be opened for appending.
    qint64 appendMs = -1;
    if (!largest.isEmpty()) {
        QFile f(largest);
        if (f.open(QIODevice::Append)) {
            // This changes HOME itself: the chosen transcript grows by one line with each run.
            f.write(R"({"type":"user","message":{"role":"user","content":"one more"}})"
                    "\n");
            // Closing flushes QFile's buffer, so the line is on file before the timer restarts.
            f.close();
            timer.restart();
            AIUsage::claudePass(projects, window, keys, cache, now);
            appendMs = timer.elapsed();
        }
    }

    AIUsage::Totals sum;
    // The sums come from the cold pass, taken before the append, and leave the Codex pass out.
    for (const AIUsage::Totals& t : cold.totals) sum.add(t);
    const QString line = QStringLiteral("claude input=%1 output=%2 cacheCreate=%3 cacheRead=%4 replies=%5")
                             .arg(sum.input)
                             .arg(sum.output)
                             .arg(sum.cacheCreate)
                             .arg(sum.cacheRead)
                             .arg(sum.replies);
    std::printf("%s\n", qPrintable(line));
    std::printf("cold_ms=%lld rescan_ms=%lld append_ms=%lld peak_rss_mb=%ld\n", static_cast<long long>(coldMs),
                static_cast<long long>(rescanMs), static_cast<long long>(appendMs), peakMiB());

    QFile planted(home + "/planted.txt");
    // Without a readable planted.txt the comparison is skipped and the exit code is 0. Otherwise
    // its first line must equal the printed claude line character for character, apart from
    // whitespace at the ends.
    if (planted.open(QIODevice::ReadOnly)) {
        const QString expected = QString::fromUtf8(planted.readLine()).trimmed();
        if (expected != line) {
            std::fprintf(stderr, "sums differ from the planted totals:\n  planted %s\n", qPrintable(expected));
            return 1;
        }
    }
    return 0;
}
