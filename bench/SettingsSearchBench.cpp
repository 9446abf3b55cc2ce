#include "BenchApp.h"

#include "platform/files/Defaults.h"
#include "settings/PaneView.h"
#include "settings/SearchResults.h"
#include "settings/SettingsData.h"
#include "settings/SettingsSearch.h"
#include "settings/SettingsState.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const char* const kQueries[] = {"e", "restore", "caffeine"};

void prepare() {
    benchApplication();
    static const bool registered = [] {
        registerSettingDefaults();
        return true;
    }();
    (void)registered;
}

// Lays the view out in the detail area's size, as the window shows it, and lets it settle.
void layOut(QWidget& view) {
    view.resize(486, 697);
    view.show();
    QCoreApplication::processEvents();
}

} // namespace

// One keystroke's search over the whole table.
static void BM_SettingsSearch(benchmark::State& s) {
    prepare();
    const QString query = QString::fromUtf8(kQueries[s.range(0)]);
    s.SetLabel(query.toStdString());
    qsizetype hits = 0;
    for (auto _ : s) {
        const QList<SearchResult> results = search(panes(), query);
        hits = results.size();
        benchmark::DoNotOptimize(hits);
    }
    s.counters["hits"] = double(hits);
}
BENCHMARK(BM_SettingsSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One keystroke's results page as the window builds it: the hits of the first page and a page
// beyond, laid out ("page"); and with every hit built at once ("every row"), which is what each
// keystroke would cost without building lazily.
static void BM_SearchResults(benchmark::State& s) {
    prepare();
    const QString query = QString::fromUtf8(kQueries[s.range(0)]);
    const bool everyRow = s.range(1) == 1;
    s.SetLabel(query.toStdString() + (everyRow ? ", every row" : ", page"));
    SettingsState state;
    int built = 0;
    for (auto _ : s) {
        SearchResults view(query, nullptr, Defaults::shared(), &state);
        if (everyRow) view.buildMore(int(view.results().size()));
        layOut(view);
        built = view.built();
    }
    s.counters["rows built"] = built;
}
BENCHMARK(BM_SearchResults)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The largest pane, built and laid out as a click on its sidebar entry does.
static void BM_PaneViewTabs(benchmark::State& s) {
    prepare();
    const Pane* tabs = paneByID("tabs");
    qsizetype rows = 0;
    for (const Section& section : tabs->sections) rows += section.rows.size();
    SettingsState state;
    for (auto _ : s) {
        PaneView view(*tabs, nullptr, Defaults::shared(), &state);
        layOut(view);
    }
    s.counters["rows"] = double(rows);
}
BENCHMARK(BM_PaneViewTabs)->Unit(benchmark::kMillisecond);
