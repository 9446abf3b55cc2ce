// One full repaint of the island offscreen, as the panel's backing store would ask for it: the
// closed pill with a level HUD, the open panel frame with glass and shadow over the home tab's
// real cards, and one frame of the open animation (outline step, face placement and the repaint of
// the island's area only).
#include "app/HomeCards.h"
#include "core/Motion.h"
#include "island/NotchView.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "ui/Look.h"

#include "BenchApp.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

struct Island {
    NotchModel model;
    NotchView view{model};
    QImage target{1512, 700, QImage::Format_ARGB32_Premultiplied};

    Island() {
        model.setScreen(QRectF(0, 0, 1512, 982));
        view.resize(1512, 700);
        view.setCompositing(true);
    }

    // Paints the island's area (with its shadow) as one repaint, cleared first as a translucent
    // window's backing store clears it.
    void repaint(const QRect& area) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        view.render(&p, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    }
    QRect area() const { return view.islandRect().toAlignedRect().adjusted(-12, 0, 12, 18); }
};

Island& island() {
    benchApplication();
    static Island* i = [] {
        registerSettingDefaults();
        registerHomeCards();
        Defaults::shared().set("glass.enabled", true);
        return new Island;
    }();
    return *i;
}

void BM_ClosedPillRepaint(benchmark::State& state) {
    Island& i = island();
    Motion::setSettleAtOnce(true);
    i.model.close();
    i.model.flash(HUD::levelHUD("speaker.wave.2.fill", 0.6, Look::named(NamedColor::Blue)));
    const QRect area = i.area();
    for (auto _ : state) {
        i.repaint(area);
        benchmark::ClobberMemory();
    }
    state.counters["width"] = area.width();
}
BENCHMARK(BM_ClosedPillRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_OpenPanelRepaint(benchmark::State& state) {
    Island& i = island();
    Motion::setSettleAtOnce(true);
    i.model.open(Tab::Home);
    const QRect area = i.area();
    for (auto _ : state) {
        i.repaint(area);
        benchmark::ClobberMemory();
    }
    state.counters["width"] = area.width();
    i.model.close();
}
BENCHMARK(BM_OpenPanelRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Opening and closing by turns; each iteration is one display frame of the spring.
void BM_AnimationFrame(benchmark::State& state) {
    Island& i = island();
    Motion::setSettleAtOnce(false);
    bool open = false;
    for (auto _ : state) {
        if (i.view.animatedOutline().settled()) {
            state.PauseTiming();
            open = !open;
            Motion::animate([&] { open ? i.model.open(Tab::Home) : i.model.close(); });
            state.ResumeTiming();
        }
        i.view.animatedOutline().step(1.0 / 60);
        i.repaint(i.area());
        benchmark::ClobberMemory();
    }
    i.model.close();
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
