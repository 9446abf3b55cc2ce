#include "BenchApp.h"

#include "media/Bars.h"
#include "media/LyricView.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

// One live visualizer frame: the smoothing step and the repaint of the five bars.
static void BM_BarsFrame(benchmark::State& s) {
    benchApplication();
    Bars bars(true, true, true);
    QImage target(bars.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : s) {
        bars.frame();
        bars.render(&target, {}, {}, QWidget::DrawChildren);
    }
}
BENCHMARK(BM_BarsFrame);

// One sung-line frame: a new progress of the same line and its repaint (text and glow come from
// the images made once for the line).
static void BM_SungLineFrame(benchmark::State& s) {
    benchApplication();
    LyricView view(13, Qt::AlignHCenter);
    view.resize(300, 20);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    const LyricLine line{10, QStringLiteral("Every word of this line is sung in turn"), {}, {}, {}, {}};
    double progress = 0;
    for (auto _ : s) {
        progress = progress >= 1 ? 0 : progress + 0.01;
        view.setSung(std::pair(line, progress));
        view.render(&target, {}, {}, QWidget::DrawChildren);
    }
}
BENCHMARK(BM_SungLineFrame);

// What a new line costs once: its text and blurred glow rendered to images.
static void BM_SungLineNewLine(benchmark::State& s) {
    benchApplication();
    const QFont font;
    for (auto _ : s) {
        SungLine row(QStringLiteral("Every word of this line is sung in turn"), 13, font);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_SungLineNewLine);
