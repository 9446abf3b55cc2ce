// The palette's filter, which runs on every change of the search text, over a list about the
// size of one with many installed applications.
#include "tools/Palette.h"
#include "tools/PaletteModel.h"

#include <benchmark/benchmark.h>

namespace {

QList<PaletteItem> thousandItems() {
    QList<PaletteItem> items;
    const char* const words[] = {"Open", "Turn", "Run", "Settings", "Calendar", "Camera", "Screen", "Timer"};
    for (int i = 0; i < 1000; ++i)
        items.append(PaletteItem(QString("%1 %2 Item %3").arg(words[i % 8], words[(i / 8) % 8]).arg(i), "app", [] {}));
    return items;
}

const char* const kQueries[] = {"", "cal", "turn cam", "zzz"};

void BM_PaletteFilter(benchmark::State& state) {
    const auto items = thousandItems();
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    state.SetLabel(kQueries[state.range(0)]);
    qsizetype kept = 0;
    for (auto _ : state) {
        const auto shown = Palette::filter(items, query);
        kept = shown.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_PaletteFilter)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One opening typed into letter by letter: each keystroke filters again and caps the rows at sixty.
void BM_PaletteTyping(benchmark::State& state) {
    const auto items = thousandItems();
    const QString typed = QStringLiteral("turn cam");
    for (auto _ : state) {
        PaletteModel model(items);
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            model.setQuery(typed.left(n));
            benchmark::DoNotOptimize(model.shown().size());
        }
    }
    state.counters["keystrokes"] = double(typed.size());
}
BENCHMARK(BM_PaletteTyping)->Unit(benchmark::kMicrosecond);

} // namespace
