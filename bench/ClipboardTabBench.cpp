// The clipboard tab over 500 clips and 10 pins: building it, and filtering it at each keystroke.
#include "../tests/support/FakePasteboard.h"
#include "BenchApp.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardTab.h"
#include "settings/SettingsData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TabSetup {
    QTemporaryDir data;
    FakePasteboard board;
    TabSetup() {
        benchApplication();
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        registerSettingDefaults();
        Clipboard::Sources s;
        s.front = [] { return std::optional<QString>(); };
        s.canPostKeys = [] { return false; };
        s.recognize = [](const QByteArray&) { return QString(); };
        Clipboard::shared().setSources(s);
        Clipboard::shared().reset();
        Clipboard::shared().restore(std::nullopt);
        QList<Clip> clips;
        for (int i = 0; i < 510; ++i) {
            Clip c;
            c.text =
                QString("A copied line of text number %1, about as long as a sentence is.\nAnd a second line.").arg(i);
            c.app = QString("org.gnome.TextEditor");
            c.pinned = i % 51 == 0;
            clips << c;
        }
        Clipboard::shared().setItems(clips);
    }
};
TabSetup& tabSetup() {
    static TabSetup s;
    return s;
}

} // namespace

static void BM_ClipboardTabBuild(benchmark::State& state) {
    tabSetup();
    for (auto _ : state) {
        ClipboardTab tab;
        tab.resize(380, 460);
        tab.show();
        benchmark::DoNotOptimize(tab.visibleRows().size());
    }
}
BENCHMARK(BM_ClipboardTabBuild)->Unit(benchmark::kMillisecond);

// One keystroke: the query grows by a letter, then starts over.
static void BM_ClipboardTabKeystroke(benchmark::State& state) {
    tabSetup();
    ClipboardTab tab;
    tab.resize(380, 460);
    tab.show();
    const QString word = QStringLiteral("number 4");
    int at = 0;
    for (auto _ : state) {
        at = at % word.size() + 1;
        tab.setQuery(word.left(at));
        benchmark::DoNotOptimize(tab.rows().size());
    }
}
BENCHMARK(BM_ClipboardTabKeystroke)->Unit(benchmark::kMicrosecond);
