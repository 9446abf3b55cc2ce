/*
 * Times TurnTracker::poll at two extremes: a repeat pass over many small unchanged transcripts,
 * and a first pass over one huge file. Both benchmarks fill a temporary root with project folders
 * of synthetic .jsonl replies and hand that root to a tracker. The first keeps one tracker across
 * the timed loop, so what it learned in the untimed poll carries over. The second makes its
 * tracker inside the loop, so the file is new to it.
 */
#include "agents/TurnTracker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

QByteArray replyLine(int i) {
    return R"({"type":"assistant","requestId":"r)" + QByteArray::number(i) +
           R"(","message":{"id":"m","model":"claude-sonnet-4","stop_reason":null,"usage":{"input_tokens":1200,)"
           R"("output_tokens":300,"cache_read_input_tokens":40000}},"cwd":"/home/me/Projects/demo"})"
           "\n";
}

// ru_maxrss is a high-water mark, in KiB on Linux. It never falls, so only the difference of two
// readings shows growth.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// A pass over 5,000 recent transcripts of which none has grown: the listing and the stats only.
static void BM_TurnPollNothingNew(benchmark::State& s) {
    QTemporaryDir root;
    for (int p = 0; p < 50; ++p) {
        const QString folder = root.path() + QStringLiteral("/project-%1").arg(p);
        QDir().mkpath(folder);
        for (int f = 0; f < 100; ++f) {
            QFile file(folder + QStringLiteral("/%1.jsonl").arg(f));
            if (file.open(QIODevice::WriteOnly)) file.write(replyLine(f));
        }
    }
    TurnTracker tracker(root.path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    tracker.poll(now); // the first sight reads everything once
    for (auto _ : s) benchmark::DoNotOptimize(tracker.poll(now));
    s.counters["files"] = double(tracker.tracks().size());
}
BENCHMARK(BM_TurnPollNothingNew)->Unit(benchmark::kMillisecond);

// The first sight of a 200 MB transcript: read in chunks, so the peak memory hardly moves.
static void BM_TurnFirstSightOfALargeTranscript(benchmark::State& s) {
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/demo");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/big.jsonl");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        QByteArray block;
        for (int i = 0; block.size() < (1 << 20); ++i) block += replyLine(i);
        // The block is slightly over 1 MiB, so 200 copies reach the limit; request ids restart at
        // r0 in each copy.
        for (qint64 written = 0; written < 200LL << 20; written += block.size()) file.write(block);
    }
    const long before = peakKiB();
    for (auto _ : s) {
        TurnTracker tracker(root.path());
        benchmark::DoNotOptimize(tracker.poll(QDateTime::currentDateTimeUtc()));
    }
    s.counters["peak_growth_MiB"] = double(peakKiB() - before) / 1024;
}
BENCHMARK(BM_TurnFirstSightOfALargeTranscript)->Unit(benchmark::kMillisecond)->Iterations(1);
