// One one-second tick with every service present: its main-thread time per tick, median and
// worst, against a budget of 1 ms. The counters are in microseconds.
#include "app/Services.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "settings/SettingsData.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A private home and an offscreen application, made before anything reads a setting, so the
// benchmark never touches the user's files.
void prepare() {
    static bool done = false;
    if (std::exchange(done, true)) return;
    static QTemporaryDir home;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(var, home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumbra_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // The public-address and weather requests go nowhere beyond this machine.
    UrlLoader::keepToThisMachine();
    registerSettingDefaults();
    auto& d = Defaults::shared();
    // Every conditional step gets its chance: camera guard on, a price alert present.
    d.set("cameraGuard", true);
    d.set("stocks.alerts", QVariantMap{{"AAPL", 200.0}});
    // Build every shared service once, outside the measurement.
    for (int i = 0; i < 300; ++i) Services::shared().tick();
}

void measure(benchmark::State& state, bool open) {
    prepare();
    NotchModel& m = NotchModel::shared();
    if (open)
        m.open(Tab::Home, false);
    else
        m.close();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Services::shared().tick();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (open && !m.isOpen()) m.open(Tab::Home, false); // the idle close must not end the open case
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["budget_share_worst"] = micros.back() / 1000.0;
}

} // namespace

static void BM_ServicesTickPanelClosed(benchmark::State& state) { measure(state, false); }
// Every period's multiple comes round within 600 ticks.
BENCHMARK(BM_ServicesTickPanelClosed)->Iterations(6000);

static void BM_ServicesTickPanelOpen(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_ServicesTickPanelOpen)->Iterations(6000);

// The tick's steps one by one on a hub of their own: the worst single call of each step over 600
// ticks (every period comes round), so the step behind a slow tick is named. The counters are the
// five worst steps' worst calls in microseconds.
static void BM_ServicesTickWorstSteps(benchmark::State& state) {
    prepare();
    QHash<QString, double> worst;
    Services::Sources sources = Services::Sources::standard();
    sources.run = [&worst](const Services::Step& step) {
        const auto start = std::chrono::steady_clock::now();
        step.call();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        double& w = worst[step.name];
        w = std::max(w, us);
    };
    Services hub(sources);
    for (auto _ : state)
        for (int i = 0; i < 600; ++i) {
            NotchModel::shared().open(Tab::Home, false);
            hub.tick();
            QCoreApplication::processEvents();
        }
    QList<std::pair<double, QString>> ranked;
    for (auto it = worst.cbegin(); it != worst.cend(); ++it) ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    for (int i = 0; i < std::min<qsizetype>(5, ranked.size()); ++i)
        state.counters[ranked[i].second.toStdString()] = ranked[i].first;
}
BENCHMARK(BM_ServicesTickWorstSteps)->Iterations(1)->Unit(benchmark::kMillisecond);
