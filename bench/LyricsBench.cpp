// Synced lyrics: parsing a whole LRC text as a provider sends it, and the per-frame question
// "which line is sung now, and how far" that every lyric view asks at display rate.
#include "media/LyricLine.h"
#include "media/Lyrics.h"
#include "media/NowPlaying.h"
#include "platform/base/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

enum class Kind { Plain, WordTimed, Chinese };

QString stamp(double t) {
    const int minutes = int(t / 60);
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(t - minutes * 60, 5, 'f', 2, QChar('0'));
}

// A song of `count` lines, 3.5 s apart, each about 30 characters.
QString lrc(int count, Kind kind) {
    QString text = QStringLiteral("[ar:Someone]\n[ti:Something]\n[length:17:30]\n");
    for (int i = 0; i < count; ++i) {
        const double t = 4 + i * 3.5;
        text += u'[' + stamp(t) + u']';
        switch (kind) {
        case Kind::Plain: text += QStringLiteral("Paper boats along the harbour (oh)\r\n"); break;
        case Kind::Chinese: text += QStringLiteral("纸船沿着港口漂向远方的灯火\n"); break;
        case Kind::WordTimed:
            for (int w = 0; w < 6; ++w)
                text += QStringLiteral(" <%1>%2").arg(stamp(t + w * 0.5), QStringLiteral("word%1").arg(w));
            text += u'\n';
            break;
        }
    }
    return text;
}

void parse(benchmark::State& state, Kind kind) {
    const QString text = lrc(int(state.range(0)), kind);
    for (auto _ : state) benchmark::DoNotOptimize(Lyrics::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

// One call per frame at 60 Hz, sweeping through the whole song.
void sung(benchmark::State& state, Kind kind) {
    const QList<LyricLine> lines = Lyrics::parse(lrc(int(state.range(0)), kind));
    const double end = 4 + lines.size() * 3.5 + 10;
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LyricLine::sung(lines, t));
        t += 1.0 / 60;
        if (t > end) t = 0;
    }
}

} // namespace

static void BM_LyricsParsePlain(benchmark::State& s) { parse(s, Kind::Plain); }
static void BM_LyricsParseWordTimed(benchmark::State& s) { parse(s, Kind::WordTimed); }
static void BM_LyricsParseChinese(benchmark::State& s) { parse(s, Kind::Chinese); }
BENCHMARK(BM_LyricsParsePlain)->Arg(300);
BENCHMARK(BM_LyricsParseWordTimed)->Arg(300);
BENCHMARK(BM_LyricsParseChinese)->Arg(300);

static void BM_LyricSungPlain(benchmark::State& s) { sung(s, Kind::Plain); }
static void BM_LyricSungWordTimed(benchmark::State& s) { sung(s, Kind::WordTimed); }
static void BM_LyricSungChinese(benchmark::State& s) { sung(s, Kind::Chinese); }
BENCHMARK(BM_LyricSungPlain)->Arg(300);
BENCHMARK(BM_LyricSungWordTimed)->Arg(300);
BENCHMARK(BM_LyricSungChinese)->Arg(300);

namespace {
NowPlaying& playingModel() {
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())); // never the user's settings
    static NowPlaying np(NowPlaying::Sources{});
    np.setLyricLines(Lyrics::parse(lrc(300, Kind::WordTimed)));
    np.setPosition(0);
    np.setPlaying(true);
    return np;
}
} // namespace

// The model's lyric clock (with the offset setting) and the choice, sweeping through the song.
static void BM_NowPlayingSungSweep(benchmark::State& state) {
    NowPlaying& np = playingModel();
    const QDateTime start = now().toUTC();
    const qint64 songMs = qint64((4 + 300 * 3.5 + 10) * 1000);
    qint64 ms = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(np.sung(start.addMSecs(ms)));
        ms += 16;
        if (ms > songMs) ms = 0;
    }
}
BENCHMARK(BM_NowPlayingSungSweep);

// What a view pays per frame: sung(now()), the clock's local time included.
static void BM_NowPlayingSungNow(benchmark::State& state) {
    NowPlaying& np = playingModel();
    for (auto _ : state) benchmark::DoNotOptimize(np.sung(now()));
}
BENCHMARK(BM_NowPlayingSungNow);
