// One frame of the pointer halo on a 1920 × 1080 overlay: the repaint of what a move marks (where
// the halo was and where it went) against repainting the whole screen, as a naive overlay would.
#include "BenchApp.h"
#include "desktop/PointerOverlay.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_HaloMoveDirtyRepaint(benchmark::State& state) {
    benchApplication();
    PointerOverlay overlay(QSize(1920, 1080));
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    overlay.setHalo({400, 400}, Qt::white);
    double x = 400;
    for (auto _ : state) {
        overlay.clearPending();
        x = x > 1500 ? 400 : x + 3;
        overlay.moveHalo({x, 400});
        QPainter p(&surface);
        overlay.paintItems(p, overlay.pending());
    }
}
BENCHMARK(BM_HaloMoveDirtyRepaint)->Unit(benchmark::kMicrosecond);

void BM_HaloMoveFullRepaint(benchmark::State& state) {
    benchApplication();
    PointerOverlay overlay(QSize(1920, 1080));
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    overlay.setHalo({400, 400}, Qt::white);
    double x = 400;
    for (auto _ : state) {
        x = x > 1500 ? 400 : x + 3;
        overlay.moveHalo({x, 400});
        QPainter p(&surface);
        overlay.paintItems(p, QRegion(0, 0, 1920, 1080));
    }
}
BENCHMARK(BM_HaloMoveFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
namespace {

// A busy frame: a right click's two rings growing and a comet trail of 25 elements, each frame
// repainting what they mark.
void BM_RipplesAndTrailFrame(benchmark::State& state) {
    benchApplication();
    PointerOverlay overlay(QSize(1920, 1080));
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    overlay.addRipple({600, 500}, Qt::white, 0);
    overlay.addRipple({600, 500}, Qt::white, 0.12);
    for (int i = 0; i < 25; ++i)
        overlay.addDot({400.0 + 8 * i, 400}, QColor(255, 150, 50), PointerOverlay::Dot::Disc, 5, 1e6);
    const QRegion all = overlay.pending();
    for (auto _ : state) {
        QPainter p(&surface);
        overlay.paintItems(p, all);
    }
}
BENCHMARK(BM_RipplesAndTrailFrame)->Unit(benchmark::kMicrosecond);

} // namespace
