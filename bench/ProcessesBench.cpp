// One reading of this machine's /proc for the statistics page: by processor use (stat and command
// line a process) and for the energy estimate (one small scheduler line more). The ratio of the
// two is the cost of the wake-up count.
#include "platform/system/Processes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProcessesReading(benchmark::State& state) {
    const bool wakeups = state.range(0) != 0;
    qsizetype processes = 0;
    for (auto _ : state) {
        const Processes::Readings r = Processes::readAll(QStringLiteral("/proc"), wakeups);
        processes = r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["processes"] = double(processes);
}
BENCHMARK(BM_ProcessesReading)->ArgName("wakeups")->Arg(0)->Arg(1);

} // namespace
