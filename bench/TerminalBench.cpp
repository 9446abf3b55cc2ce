// The notch terminal's reading path for a fast writer: 1 MB of coloured lines through the reader
// (decode, carry, clean) and appended to the bounded buffer in 4 KB reads.
#include "desktop/TerminalSession.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray sample() {
    const QByteArray line = "\x1b[32my\x1b[0m line of output from a busy program\r\n";
    QByteArray out;
    while (out.size() < 1 << 20) out += line;
    return out;
}

void BM_TerminalReadMegabyte(benchmark::State& state) {
    const QByteArray bytes = sample();
    for (auto _ : state) {
        TerminalSession::Reader reader;
        QString output;
        for (qsizetype at = 0; at < bytes.size(); at += 4096)
            output = TerminalSession::appended(output, reader.feed(bytes.mid(at, 4096)));
        benchmark::DoNotOptimize(output.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TerminalReadMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
