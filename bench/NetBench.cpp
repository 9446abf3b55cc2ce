// The network model's work on the main thread: a poll (the Wi-Fi cache, the local address and the
// wireless table, never the bus) and the totals of a full year of stored days.
#include "BenchApp.h"

#include "monitors/Net.h"
#include "platform/files/Defaults.h"
#include "platform/session/NetworkManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NetPoll(benchmark::State& state) {
    benchApplication();
    // A bus nobody answers on: the cache stays empty and the poll must not care.
    NetworkManager nm(QDBusConnection(QStringLiteral("nowhere")));
    Defaults store{QString()};
    store.set("net.echoHost", "http://127.0.0.1:1/");
    Net::Sources s = Net::Sources::standard();
    s.wifi = &nm;
    s.defaults = &store;
    Net net(s);
    for (auto _ : state) {
        net.poll();
        benchmark::DoNotOptimize(net.ssid());
    }
}
BENCHMARK(BM_NetPoll);

void BM_NetTotalsOfAYear(benchmark::State& state) {
    Net::Days days;
    const QDate first(2026, 1, 1);
    for (int i = 0; i < 365; ++i) days.insert(first.addDays(i).toString("yyyy-MM-dd"), {quint64(i) << 20, quint64(i)});
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    for (auto _ : state) {
        for (const char* period : {"Today", "This Week", "This Month", "This Year"})
            benchmark::DoNotOptimize(Net::totalsOf(days, QString::fromLatin1(period), QDate(2026, 7, 1), locale));
    }
}
BENCHMARK(BM_NetTotalsOfAYear);

} // namespace
