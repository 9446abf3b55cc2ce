// Typed reads from the in-memory cache against a raw QSettings read of the same key.
#include "platform/files/Defaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.path() + "/Lumbra.conf";
    Fixture() {
        Defaults d(path);
        for (int i = 0; i < 300; ++i) d.set(QString("key.%1").arg(i), i * 0.5);
        d.set("notificationDuration", 3.0);
    }
};
Fixture& fixture() {
    static Fixture f;
    return f;
}
} // namespace

static void BM_DefaultsTypedRead(benchmark::State& state) {
    Defaults d(fixture().path);
    const QString key = QStringLiteral("notificationDuration");
    for (auto _ : state) benchmark::DoNotOptimize(d.doubleValue(key));
}
BENCHMARK(BM_DefaultsTypedRead);

static void BM_QSettingsRawRead(benchmark::State& state) {
    const QString key = QStringLiteral("notificationDuration");
    for (auto _ : state) {
        // A fresh QSettings object per read is what a reader without a cache would do.
        QSettings s(fixture().path, QSettings::IniFormat);
        benchmark::DoNotOptimize(s.value(key));
    }
}
BENCHMARK(BM_QSettingsRawRead);

static void BM_QSettingsHeldObjectRead(benchmark::State& state) {
    // One long-lived QSettings object: its value() still takes a lock and converts on every read.
    QSettings s(fixture().path, QSettings::IniFormat);
    const QString key = QStringLiteral("notificationDuration");
    for (auto _ : state) benchmark::DoNotOptimize(s.value(key).toDouble());
}
BENCHMARK(BM_QSettingsHeldObjectRead);

BENCHMARK_MAIN();
