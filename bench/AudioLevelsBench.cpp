// The spectrum meter's work on the sound server's thread: one 1024-point analysis (window, FFT,
// squared magnitudes, bands), the banding alone, and one 20 ms fragment as the server delivers it.
#include "media/AudioLevels.h"
#include "media/MeterTap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> stereoTone(size_t frames, double rate) {
    std::vector<float> out(2 * frames);
    for (size_t i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 440 * double(i) / rate) +
                                            0.1 * std::sin(2 * M_PI * 5000 * double(i) / rate));
    return out;
}

void BM_MeterFrame(benchmark::State& state) {
    MeterTap::Bands bands{};
    MeterTap tap(48000, bands);
    const std::vector<float> block = stereoTone(MeterTap::kSize, 48000);
    for (auto _ : state) {
        tap.feed(block.data(), MeterTap::kSize, 2); // exactly one analysis
        benchmark::DoNotOptimize(bands[0].load());
    }
}
BENCHMARK(BM_MeterFrame);

void BM_MeterBandsOnly(benchmark::State& state) {
    std::vector<float> mags(512);
    for (int k = 0; k < 512; ++k) mags[k] = 1.0f / float(1 + k);
    float levels[5] = {};
    for (auto _ : state) {
        AudioLevels::bands(mags.data(), 512, 48000, levels);
        benchmark::DoNotOptimize(levels[0]);
    }
}
BENCHMARK(BM_MeterBandsOnly);

void BM_MeterFragment20ms(benchmark::State& state) {
    MeterTap::Bands bands{};
    MeterTap tap(44100, bands);
    const std::vector<float> fragment = stereoTone(882, 44100);
    for (auto _ : state) {
        tap.feed(fragment.data(), 882, 2);
        benchmark::DoNotOptimize(bands[0].load());
    }
}
BENCHMARK(BM_MeterFragment20ms);

} // namespace
