// The island model's share of every pointer movement on the screen: one hit test (which sizes the
// island) and the hover bookkeeping, for a pointer far away, just beside the pill, on the pill, and
// over the open home panel.
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include "BenchApp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
NotchModel& islandModel() {
    static NotchModel* model = [] {
        // Never read or write the user's own settings.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Settings writes schedule their file write on a timer, which needs an application.
        benchApplication();
        registerSettingDefaults();
        auto* m = new NotchModel;
        m->setScreen(QRectF(0, 0, 1512, 982));
        return m;
    }();
    return *model;
}

void run(benchmark::State& state, QPointF a, QPointF b, bool open) {
    NotchModel& model = islandModel();
    if (open)
        model.open(Tab::Home);
    else
        model.close();
    // Alternate between two points on the same side of the edge, so no crossing ever acts.
    model.mouseMoved(a);
    bool flip = false;
    for (auto _ : state) {
        model.mouseMoved(flip ? a : b);
        flip = !flip;
    }
    benchmark::DoNotOptimize(model.hoveringPill());
}
} // namespace

static void BM_MouseMovedClosedFarAway(benchmark::State& state) {
    run(state, QPointF(200, 700), QPointF(1300, 500), false);
}
BENCHMARK(BM_MouseMovedClosedFarAway);

static void BM_MouseMovedClosedBesideThePill(benchmark::State& state) {
    run(state, QPointF(860, 20), QPointF(756, 45), false);
}
BENCHMARK(BM_MouseMovedClosedBesideThePill);

static void BM_MouseMovedClosedOnThePill(benchmark::State& state) {
    run(state, QPointF(740, 10), QPointF(770, 20), false);
}
BENCHMARK(BM_MouseMovedClosedOnThePill);

static void BM_MouseMovedOpenHome(benchmark::State& state) { run(state, QPointF(700, 200), QPointF(800, 300), true); }
BENCHMARK(BM_MouseMovedOpenHome);
