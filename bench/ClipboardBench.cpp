// The clipboard history's once-a-second poll with and without a change, and saving a long history.
#include "../tests/support/FakePasteboard.h"
#include "BenchApp.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The history writes into a temporary data folder, never the user's.
struct Setup {
    QTemporaryDir data;
    FakePasteboard board;
    Setup() {
        benchApplication();
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        registerSettingDefaults();
        Clipboard::Sources s;
        s.front = [] { return std::optional<QString>("org.gnome.TextEditor"); };
        s.canPostKeys = [] { return false; };
        s.recognize = [](const QByteArray&) { return QString(); };
        Clipboard::shared().setSources(s);
        Clipboard::shared().reset();
        Clipboard::shared().restore(std::nullopt);
    }
};
Setup& setup() {
    static Setup s;
    return s;
}

QList<Clip> history(int count) {
    QList<Clip> clips;
    for (int i = 0; i < count; ++i) {
        Clip c;
        c.text = QString("A copied line of text number %1, about as long as a sentence is.").arg(i);
        c.app = QString("org.gnome.TextEditor");
        clips << c;
    }
    return clips;
}

} // namespace

static void BM_ClipboardPollWithoutChange(benchmark::State& state) {
    setup();
    Clipboard& c = Clipboard::shared();
    for (auto _ : state) c.poll();
}
BENCHMARK(BM_ClipboardPollWithoutChange);

// A new text each time, recorded, trimmed to 40 and saved.
static void BM_ClipboardPollTextChange(benchmark::State& state) {
    Setup& s = setup();
    Clipboard& c = Clipboard::shared();
    int i = 0;
    for (auto _ : state) {
        s.board.copyText(QString("copied text %1").arg(++i));
        c.poll();
    }
}
BENCHMARK(BM_ClipboardPollTextChange);

static void BM_ClipboardSave500(benchmark::State& state) {
    setup();
    const QList<Clip> clips = history(500);
    for (auto _ : state) benchmark::DoNotOptimize(ClipHistory::write(clips));
}
BENCHMARK(BM_ClipboardSave500);

static void BM_ClipboardEncode500(benchmark::State& state) {
    const QList<Clip> clips = history(500);
    for (auto _ : state) benchmark::DoNotOptimize(ClipHistory::encode(clips));
}
BENCHMARK(BM_ClipboardEncode500);
