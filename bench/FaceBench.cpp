// Face finding on one camera-sized frame, and a print's distance to a full list of references.
#include "lockscreen/FaceScan.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// The astronaut photograph cut to 4:3 around her face and brought to 640 × 480, so the face is
// about a quarter of the width (a print is taken); a blank frame when it is not unpacked.
QImage frame() {
    const QString path = QStringLiteral(LUMBRA_FIXTURE_CACHE "/astronaut.png");
    QImage image(640, 480, QImage::Format_Grayscale8);
    image.fill(0);
    if (QFile::exists(path))
        image = QImage(path)
                    .convertToFormat(QImage::Format_Grayscale8)
                    .copy(100, 0, 300, 225)
                    .scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

FacePrints::Print randomPrint(std::mt19937& gen) {
    std::uniform_real_distribution<float> u(0, 1);
    FacePrints::Print p(FacePrints::kLength);
    for (int c = 0; c < FacePrints::kCells * FacePrints::kCells; ++c) {
        float sum = 0;
        for (int b = 0; b < FacePrints::kBins; ++b) sum += p[c * FacePrints::kBins + b] = u(gen);
        for (int b = 0; b < FacePrints::kBins; ++b) p[c * FacePrints::kBins + b] /= sum;
    }
    return p;
}

void BM_ScanFrame(benchmark::State& state) {
    const QImage image = frame();
    if (!FaceScan::available()) {
        state.SkipWithError("no face cascade installed");
        return;
    }
    bool printed = false;
    for (auto _ : state) {
        const FaceScan::Result r = FaceScan::scan(image);
        printed = r.print.has_value();
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(printed ? "face with print" : "no print");
}
BENCHMARK(BM_ScanFrame)->Unit(benchmark::kMillisecond);

void BM_DistanceOver48(benchmark::State& state) {
    std::mt19937 gen(1);
    QList<FacePrints::Print> refs;
    for (int i = 0; i < FacePrints::kMaxPrints; ++i) refs << randomPrint(gen);
    const FacePrints::Print probe = randomPrint(gen);
    for (auto _ : state) benchmark::DoNotOptimize(FacePrints::nearest(probe, refs));
}
BENCHMARK(BM_DistanceOver48)->Unit(benchmark::kMicrosecond);

} // namespace
