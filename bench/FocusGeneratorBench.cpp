// The focus sound's render callback: one 20 ms buffer (960 frames at 48 kHz) of each kind, mono as
// it plays and stereo. Frames per second are the items; 1e9 over that is the time of one frame in ns.
#include "media/FocusGenerator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr size_t kFrames = 960;

void BM_FocusGenerator(benchmark::State& state) {
    const auto sound = FocusGenerator::Sound(state.range(0));
    const int channels = int(state.range(1));
    FocusGenerator generator(sound, 48000, 12345);
    std::vector<float> buffer(kFrames * size_t(channels));
    for (auto _ : state) {
        generator.render(buffer.data(), kFrames, channels, 0.4f);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kFrames));
    state.SetLabel(FocusGenerator::kinds()[int(sound)].toStdString());
}
BENCHMARK(BM_FocusGenerator)->ArgsProduct({{0, 1, 2, 3}, {1, 2}});

} // namespace
