// One prompter frame of a 5,000-word script: the text is laid out once; a frame copies the cached
// strips it shows at the scroll distance and fades the edges. A 60 Hz frame leaves 16.7 ms.
#include "BenchApp.h"
#include "quicktools/RolleoTab.h"
#include "ui/Look.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QString script(int words) {
    static const char* pool[] = {"evening", "the",   "quiet", "harbour", "lights", "a",  "story", "of",
                                 "small",   "ideas", "that",  "changed", "how",    "we", "work",  "together"};
    QString text;
    for (int i = 0; i < words; ++i) {
        text += QString::fromLatin1(pool[i % 16]);
        text += (i % 14 == 13) ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    return text;
}

// A frame while scrolling at 30 pt/s and 60 Hz: half a point further every frame.
void RolleoFrame(benchmark::State& state) {
    benchApplication();
    RolleoArea area;
    area.resize(460, 240);
    area.script().setText(script(5000));
    area.script().setFont(Look::font(30, QFont::DemiBold));
    QImage target(area.size(), QImage::Format_ARGB32_Premultiplied);
    double distance = 0;
    {
        // The one-time layout is not part of a frame.
        QPainter p(&target);
        area.render(p);
    }
    for (auto _ : state) {
        distance += 0.5;
        area.setDistance(distance);
        QPainter p(&target);
        area.render(p);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["script px"] = area.script().height();
}
BENCHMARK(RolleoFrame)->Unit(benchmark::kMicrosecond);

// The one-time cost a frame does not pay: laying the whole script out.
void RolleoLayout(benchmark::State& state) {
    benchApplication();
    const QString text = script(5000);
    for (auto _ : state) {
        RolleoScript s;
        s.setText(text);
        s.setFont(Look::font(30, QFont::DemiBold));
        s.setWidth(460);
        benchmark::DoNotOptimize(s.height());
    }
}
BENCHMARK(RolleoLayout)->Unit(benchmark::kMillisecond);

} // namespace
