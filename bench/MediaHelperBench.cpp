// The media helper's hot path: a player's PropertiesChanged to the line on the pipe, with the
// deliberate 150 ms coalescing taken out; how often an idle stream wakes; and the pieces of work
// on either side of the pipe (composing a line with artwork, decoding it in the program).
#include "media/SystemMedia.h"
#include "media_helper/Artwork.h"
#include "media_helper/MediaPeers.h"
#include "media_helper/NowPlayingLine.h"
#include "media_helper/StreamSchedule.h"
#include "support/PrivateBus.h"

#include "BenchApp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <thread>

namespace {

QCoreApplication& app() { return benchApplication(); }

qint64 monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Context switches of a process so far: each sleep that ends is one voluntary switch.
long long switchesOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    long long total = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains("ctxt_switches:")) total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return total;
}

// Noise that compresses badly, like real cover art.
QByteArray pngOfSide(int side) {
    QImage img(side, side, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.setPixel(x, y, rng());
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return buf.data();
}

struct Peers {
    PrivateBus bus;
    MediaPeers::FakePlayer player;
    QString why;
    bool ok = false;
    Peers() {
        app();
        ok = bus.start(&why) && player.start(&why) &&
             player.command(
                 R"({"set":{"PlaybackStatus":"Playing","Rate":1.0,"Position":{"$t":"x","v":1000000},)"
                 R"("Metadata":{"xesam:title":"Song","xesam:artist":["A"],"mpris:length":{"$t":"x","v":2e8}}}})");
    }
};

} // namespace

// Wall time from the player's signal to the whole line read off the pipe, minus the 150 ms the
// stream deliberately waits; the rest is the query round trip, the line and the pipe.
static void BM_MediaStreamSignalToLine(benchmark::State& state) {
    Peers peers;
    if (!peers.ok) {
        state.SkipWithError(("peers did not start: " + peers.why).toStdString().c_str());
        return;
    }
    MediaPeers::Helper helper("zorbel_media_stream");
    if (!helper.nextRawLine(2000)) {
        state.SkipWithError("the helper wrote no first line");
        return;
    }
    std::vector<double> work;
    int n = 0;
    for (auto _ : state) {
        const QByteArray cmd = R"({"set":{"Rate":)" + QByteArray::number(1.0 + (++n % 2)) + R"(},"emit":["Rate"]})";
        peers.player.command(cmd);
        const auto line = helper.nextRawLine(2000);
        const qint64 arrived = monotonicNs();
        const auto emitted = peers.player.emitted();
        if (!line || emitted.isEmpty()) {
            state.SkipWithError("no line for a signal");
            return;
        }
        const double seconds = double(arrived - emitted.last()) / 1e9;
        work.push_back((seconds - zorbel::StreamSchedule::kCoalesce) * 1e3);
        state.SetIterationTime(seconds);
    }
    std::sort(work.begin(), work.end());
    state.counters["work_ms_median"] = work[work.size() / 2];
    state.counters["work_ms_max"] = work.back();
}
BENCHMARK(BM_MediaStreamSignalToLine)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Wake-ups of a stream whose player is paused, over 10 s: the parent check every 5 s and nothing else.
static void BM_MediaStreamIdleWakeups(benchmark::State& state) {
    Peers peers;
    if (!peers.ok || !peers.player.command(R"({"set":{"PlaybackStatus":"Paused"},"emit":true})")) {
        state.SkipWithError("peers did not start");
        return;
    }
    MediaPeers::Helper helper("zorbel_media_stream");
    if (!helper.nextRawLine(2000)) {
        state.SkipWithError("the helper wrote no first line");
        return;
    }
    constexpr double kSeconds = 10.0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let start-up settle
        const long long before = switchesOf(helper.pid());
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const long long after = switchesOf(helper.pid());
        state.counters["wakeups_per_10s"] = double(after - before);
    }
}
BENCHMARK(BM_MediaStreamIdleWakeups)->Iterations(1)->Unit(benchmark::kSecond);

// The helper's own work for one line with a fresh 300 px cover: read the file, base64, compose.
static void BM_MediaLineWithArtwork(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cover.png";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(pngOfSide(300));
    f.close();
    const std::string url = "file://" + path.toStdString();
    zorbel::PlayerProperties p;
    p.status = zorbel::PlaybackStatus::Playing;
    p.artists = std::vector<std::string>{"Artist"};
    p.positionMicros = 1e6;
    p.rate = 1;
    int n = 0;
    zorbel::LineComposer composer;
    for (auto _ : state) {
        p.title = "Song " + std::to_string(++n); // a new title sends the artwork every time
        auto report = zorbel::reportOf(&p, 1234);
        report.artwork = zorbel::artwork::load(url);
        benchmark::DoNotOptimize(composer.compose(report));
    }
    state.counters["artwork_bytes"] = double(f.size());
}
BENCHMARK(BM_MediaLineWithArtwork)->Unit(benchmark::kMicrosecond);

// The program's side of the same line, on the reader thread: JSON and a strict PNG decode.
static void BM_MediaDecodeLineWithArtwork(benchmark::State& state) {
    app();
    const QByteArray line = R"({"pid":0,"playing":1,"title":"Song","artwork":")" + pngOfSide(300).toBase64() + "\"}";
    for (auto _ : state) benchmark::DoNotOptimize(SystemMedia::decodeLine(line));
    state.counters["line_bytes"] = double(line.size());
}
BENCHMARK(BM_MediaDecodeLineWithArtwork)->Unit(benchmark::kMicrosecond);
