// The emoji list: the one walk over the Unicode tables at the first showing of the tab, and the
// filter the tab runs on every change of the search text.
#include "quicktools/emoji/Emoji.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EmojiBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Emoji::build());
}
BENCHMARK(BM_EmojiBuild);

void BM_EmojiSearch(benchmark::State& state) {
    const QList<Emoji::Entry>& all = Emoji::all();
    const QString query = state.range(0) ? QStringLiteral("heart") : QString();
    for (auto _ : state) benchmark::DoNotOptimize(Emoji::matching(all, query));
}
BENCHMARK(BM_EmojiSearch)->Arg(0)->Arg(1);

} // namespace
