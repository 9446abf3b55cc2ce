// One accelerometer sample through the knock detector's sensor path, at the sensor's 400 reports a
// second: a resting reading with noise, a jolt now and then, the meter shown every tenth of a second.
#include "BenchApp.h"

#include "desktop/Knock.h"
#include "platform/files/Defaults.h"

#include <benchmark/benchmark.h>

namespace {

void BM_KnockSample(benchmark::State& state) {
    benchApplication();
    const Defaults none(QString{});
    Knock knock(none);
    double t = 0;
    int i = 0;
    for (auto _ : state) {
        const double y = (i % 400 == 100) ? 0.39 : -0.01;
        const double z = -1 + 0.002 * ((i * 7919) % 5 - 2);
        knock.sample(0.01, y, z, t);
        t += 1.0 / 400;
        ++i;
    }
    benchmark::DoNotOptimize(knock.detected());
}
BENCHMARK(BM_KnockSample);

} // namespace
