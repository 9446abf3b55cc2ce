// What the agenda's reload costs on the main thread every minute: expanding a week out of kept
// calendar files (ten calendars of 300 events, a tenth of them recurring, some since years), and
// what the worker's read of those files costs.
#include "platform/files/CalendarStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

const QString& folder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        for (int c = 0; c < 10; ++c) {
            QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n";
            for (int e = 0; e < 300; ++e) {
                const QDateTime start = kNow.addDays(e - 200).addSecs(3600 * (e % 9));
                const auto t = [](const QDateTime& d) { return d.toString("yyyyMMdd'T'HHmmss").toLatin1(); };
                text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(c * 1000 + e) + "\r\nSUMMARY:Event " +
                        QByteArray::number(e) + "\r\nDTSTART:" + t(start.addYears(e % 30 == 0 ? -5 : 0)) +
                        "\r\nDTEND:" + t(start.addYears(e % 30 == 0 ? -5 : 0).addSecs(1800)) + "\r\n" +
                        (e % 10 == 0 ? "RRULE:FREQ=DAILY\r\n" : "") +
                        "DESCRIPTION:Join https://zoom.us/j/123 or call in\r\nEND:VEVENT\r\n";
            }
            text += "END:VCALENDAR\r\n";
            QFile f(dir.path() + QString("/Calendar%1.ics").arg(c));
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(text);
        }
        return true;
    }();
    static const QString path = written ? dir.path() : QString();
    return path;
}

// The first reload after a read, or after midnight: the whole expansion.
void BM_ExpandWeek(benchmark::State& state) {
    const QDateTime from(kNow.date(), QTime(0, 0));
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = CalendarStore::read(folder());
        state.ResumeTiming();
        benchmark::DoNotOptimize(data->occurrences(from, kNow.addDays(7), {}).size());
    }
}
BENCHMARK(BM_ExpandWeek)->Unit(benchmark::kMillisecond);

// The minute's reload: the window moved on by a minute, the kept expansion serves it.
void BM_ReloadWithinTheDay(benchmark::State& state) {
    const auto data = CalendarStore::read(folder());
    const QDateTime from(kNow.date(), QTime(0, 0));
    QDateTime t = kNow;
    data->occurrences(from, t.addDays(7), {});
    for (auto _ : state) {
        t = t.addSecs(60);
        benchmark::DoNotOptimize(data->occurrences(from, t.addDays(7), {}).size());
    }
}
BENCHMARK(BM_ReloadWithinTheDay)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_ReadFolder(benchmark::State& state) {
    folder();
    for (auto _ : state) benchmark::DoNotOptimize(CalendarStore::read(folder())->calendars().size());
}
BENCHMARK(BM_ReadFolder)->Unit(benchmark::kMillisecond);

} // namespace
