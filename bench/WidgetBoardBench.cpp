#include "BenchApp.h"

#include "app/DesktopWidgetViews.h"
#include "island/WidgetBoard.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

// The "51" snapshot's board made and drawn whole, as the scene does within its 2.5 s.
static void BM_WidgetBoard(benchmark::State& s) {
    benchApplication();
    registerDesktopWidgets();
    QImage target(1580, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : s) {
        std::unique_ptr<QWidget> page(WidgetBoard::make());
        page->resize(target.size());
        page->render(&target, {}, {}, QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
}
BENCHMARK(BM_WidgetBoard)->Unit(benchmark::kMillisecond);
