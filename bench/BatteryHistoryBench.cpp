// The battery history at its full 30 days (8640 samples, about 350 KB of JSON): one record as the
// five-minute tick makes it (append, trim, encode, store) with and without the settings file's
// write that follows, and the decode at launch.
#include "BenchApp.h"

#include "monitors/Battery.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFull = 8640;

// A battery model that has read 52 % and holds a full history, on a clock that moves five minutes
// per record.
struct FullHistory {
    ManualClock clock;
    std::unique_ptr<Battery> battery;
    FullHistory() {
        benchApplication();
        Clock::install(&clock);
        battery = std::make_unique<Battery>(QStringLiteral("/nonexistent"));
        PowerSupply::Sources s;
        s.description = {{"Current Capacity", 52}, {"Power Source State", "Battery Power"}};
        battery->applySources(s);
        QList<BatterySample> samples;
        for (int i = kFull; i > 0; --i)
            samples << BatterySample{clock.now().addSecs(-qint64(i) * 300 + 1), 40 + i % 60};
        Defaults::shared().set(QStringLiteral("battery.history"), Battery::encodeHistory(samples));
        battery = std::make_unique<Battery>(QStringLiteral("/nonexistent"));
        battery->applySources(s);
    }
    ~FullHistory() { Clock::install(nullptr); }
};

void BM_BatteryRecordIntoFullHistory(benchmark::State& state) {
    FullHistory f;
    for (auto _ : state) {
        f.clock.advance(300);
        f.battery->recordSample();
    }
    state.counters["samples"] = double(f.battery->history().size());
    state.counters["bytes"] = double(Battery::encodeHistory(f.battery->history()).size());
}
BENCHMARK(BM_BatteryRecordIntoFullHistory)->Unit(benchmark::kMillisecond);

void BM_BatteryRecordAndWriteSettingsFile(benchmark::State& state) {
    FullHistory f;
    for (auto _ : state) {
        f.clock.advance(300);
        f.battery->recordSample();
        Defaults::shared().sync();
    }
}
BENCHMARK(BM_BatteryRecordAndWriteSettingsFile)->Unit(benchmark::kMillisecond);

void BM_BatteryHistoryDecodeAtLaunch(benchmark::State& state) {
    FullHistory f;
    const QVariant stored = Defaults::shared().object(QStringLiteral("battery.history"));
    for (auto _ : state) benchmark::DoNotOptimize(Battery::decodeHistory(stored).size());
}
BENCHMARK(BM_BatteryHistoryDecodeAtLaunch)->Unit(benchmark::kMillisecond);

} // namespace
