// The statistics readers of /proc and sysfs, on fixture trees and strings the kernel writes or never does.
#include "platform/system/SystemSampler.h"

#include "platform/system/SMC.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Feeds the statistics parsers text with known sums and text that must be refused, then reads
// sensors from fixture trees. Parsers return an empty optional for input they can't trust, so the
// table tests first compare whether a value exists and only then look inside it. Processor and
// network figures are running counters, turned into a share or a rate from two readings; memory
// and sensor values stand on their own.
QString sys(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/sys/") + name; }
} // namespace

TEST(SystemSampler, ProcessorShareBetweenTwoReadings) {
    // The first eight fields add up to 1000; idle 700 and iowait 50 leave 250 busy. The cpu0 line
    // must not be added to the aggregate.
    const auto a = SystemSampler::parseCpu("cpu  100 20 80 700 50 10 10 30 0 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->busy, 250u); // iowait is idle time
    EXPECT_EQ(a->total, 1000u);
    const auto b = SystemSampler::parseCpu("cpu  200 20 130 1200 100 10 10 30 0 0\n");
    ASSERT_TRUE(b);
    // The second reading has 400 busy of 1700, so the share is (400 - 250) / (1700 - 1000).
    EXPECT_DOUBLE_EQ(*SystemSampler::cpuShare(*a, *b), 150.0 / 700.0);
    // Equal totals would mean dividing by zero, so there is no share rather than 0.
    EXPECT_FALSE(SystemSampler::cpuShare(*b, *b)) << "no time passed";
    EXPECT_FALSE(SystemSampler::parseCpu("intr 1 2 3\n"));
    EXPECT_FALSE(SystemSampler::parseCpu(""));
}

TEST(SystemSampler, ProcessorCountersTheKernelNeverWrites) {
    struct Case {
        const char* line;
        std::optional<std::pair<quint64, quint64>> ticks; // busy, total; none: refused
    };
    // Four fields are the minimum and eight the most that are read. The sum must fit 64 bits:
    // 18446744073709551614 + 1 just does, one more wraps. In the last case 1 to 8 add up to 36,
    // and idle 4 plus iowait 5 leave 27 busy.
    const Case cases[] = {
        {"cpu 18446744073709551615 1 0 0", std::nullopt}, // the sum wraps
        {"cpu 9223372036854775808 0 0 9223372036854775808", std::nullopt},
        {"cpu 1 1 1 1 1 1 1 18446744073709551609", std::nullopt}, // the eighth field tips it over
        {"cpu 18446744073709551614 0 0 1", std::pair{18446744073709551614ull, 18446744073709551615ull}},
        {"cpu 18446744073709551616 0 0 0", std::nullopt}, // above 64 bits
        {"cpu -1 0 0 0", std::nullopt},
        {"cpu +1 0 0 0", std::nullopt},
        {"cpu 1e3 0 0 0", std::nullopt},
        {"cpu 0x10 0 0 0", std::nullopt},
        {"cpu nan 0 0 0", std::nullopt},
        {"cpu 1.5 0 0 0", std::nullopt},
        {"cpu 1 2 3", std::nullopt},
        {"cpu 1 2 3 4 5 6 7 8 garbage past steal", std::pair{27ull, 36ull}}, // guest fields are not read
    };
    for (const Case& c : cases) {
        const auto t = SystemSampler::parseCpu(QByteArray(c.line) + '\n');
        // Stops the test on a mismatch, as the lines below dereference both optionals.
        ASSERT_EQ(t.has_value(), c.ticks.has_value()) << c.line;
        if (!t) continue;
        EXPECT_EQ(t->busy, c.ticks->first) << c.line;
        EXPECT_EQ(t->total, c.ticks->second) << c.line;
        EXPECT_LE(t->busy, t->total) << c.line;
    }
}

TEST(SystemSampler, MemoryCountsTheKernelNeverWrites) {
    struct Case {
        const char* total;
        const char* available;
        std::optional<double> share; // used over total; none: refused
    };
    // The share is (total - available) / total, so a zero total has none. Both values need plain
    // digits and the kB unit.
    const Case cases[] = {
        {"nan kB", "1000 kB", std::nullopt},
        {"16000000 kB", "nan kB", std::nullopt},
        {"inf kB", "1000 kB", std::nullopt},
        {"16000000 kB", "-5 kB", std::nullopt},       // used above total
        {"16000000 kB", "16000001 kB", std::nullopt}, // more available than there is
        {"16000000 kB", "16000000 kB", 0.0},
        {"16000000 kB", "0 kB", 1.0},
        {"0 kB", "0 kB", std::nullopt},
        {"-16000000 kB", "1000 kB", std::nullopt},
        {"1.6e7 kB", "1000 kB", std::nullopt},
        {"+16000000 kB", "1000 kB", std::nullopt},
        {"16000000", "4000000", std::nullopt}, // no unit
        {"16000000 MB", "4000000 MB", std::nullopt},
        {"18446744073709551615 kB", "0 kB", 1.0}, // the largest count is still a count
        {"18446744073709551616 kB", "0 kB", std::nullopt},
    };
    for (const Case& c : cases) {
        // MemFree sits between the two lines that count, so a parser that takes lines by position
        // would fail.
        const QByteArray text =
            QByteArray("MemTotal:  ") + c.total + "\nMemFree: 5 kB\nMemAvailable:  " + c.available + '\n';
        const auto m = SystemSampler::parseMemory(text);
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(m.has_value(), c.share.has_value());
        if (!m) continue;
        // The largest count times 1024 no longer fits 64 bits, but as a double it stays finite.
        EXPECT_TRUE(std::isfinite(m->used) && std::isfinite(m->total));
        EXPECT_DOUBLE_EQ(m->used / m->total, *c.share);
    }
}

TEST(SystemSampler, MemoryAndNetworkRates) {
    // Used memory is (16000000 - 4000000) kB in bytes. Taking MemFree instead would give 15999000
    // kB.
    const auto m = SystemSampler::parseMemory("MemTotal:       16000000 kB\nMemFree:  1000 kB\n"
                                              "MemAvailable:    4000000 kB\nBuffers: 5 kB\n");
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->used, 12000000.0 * 1024);
    EXPECT_DOUBLE_EQ(m->total, 16000000.0 * 1024);
    EXPECT_FALSE(SystemSampler::parseMemory("MemTotal: 100 kB\n")) << "old kernels without MemAvailable";

    // (3000 - 1000) bytes over 2 seconds. In the next case the counter fell from 5000 to 400, so
    // the 400 counted since the reset is the whole difference.
    EXPECT_DOUBLE_EQ(SystemSampler::rate(1000, 3000, 2), 1000);
    EXPECT_DOUBLE_EQ(SystemSampler::rate(5000, 400, 1), 400) << "a reset counter starts again from zero";

    // Received bytes are the first number after the colon, sent bytes the ninth. The interface
    // name is padded on the left, and lo and docker0 carry traffic that must stay out unless they
    // are named.
    const QByteArray dev = "Inter-|   Receive                                                |  Transmit\n"
                           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
                           "drop fifo colls carrier compressed\n"
                           "    lo: 9999999     100    0    0    0     0          0         0  9999999     100    0    "
                           "0    0     0       0          0\n"
                           "  eth0: 1000      10    0    0    0     0          0         0     200      2    0    0    "
                           "0     0       0          0\n"
                           "wlp2s0: 50      1    0    0    0     0          0         0     7      1    0    0    0    "
                           " 0       0          0\n"
                           "docker0: 123      1    0    0    0     0          0         0     456      1    0    0    "
                           "0     0       0          0\n";
    // 1000 + 50 received and 200 + 7 sent. No named interface gives a real zero, while an empty
    // table gives no result at all.
    EXPECT_EQ(NetCounters::parse(dev, {"eth0", "wlp2s0"}), (NetCounters::Counters{1050, 207}));
    EXPECT_EQ(NetCounters::parse(dev, {}), (NetCounters::Counters{0, 0}));
    EXPECT_FALSE(NetCounters::parse("", {"eth0"}));
}

TEST(SystemSampler, SensorsFansAndGraphics) {
    const auto s = SystemSampler::readSensors(SMC(sys("sensors")));
    // 45 and 55 °C; the 0 reading drops out; the motherboard zone is not the processor
    EXPECT_EQ(s.cpuTemp, 50.0);
    EXPECT_EQ(s.gpuTemp, 61.0);
    // hwmon2 before hwmon10, fan1 before fan2
    EXPECT_EQ(s.fans, (QList<double>{1500, 900, 0}));
    // A fraction of 1, not a percentage.
    EXPECT_EQ(SystemSampler::readGPUBusy(sys("sensors")), 0.37);

    // Without a processor chip driver the package's thermal zone stands in.
    const auto t = SystemSampler::readSensors(SMC(sys("thermal")));
    EXPECT_EQ(t.cpuTemp, 52.0);
    // A missing graphics sensor is an empty optional, never 0, which would look like a reading.
    EXPECT_EQ(t.gpuTemp, std::nullopt);
    EXPECT_TRUE(t.fans.isEmpty());
    EXPECT_EQ(SystemSampler::readGPUBusy(sys("thermal")), std::nullopt);

    // Counting the 0 would give 33.3. The two cases below show that 10 and 125 are themselves
    // outside the accepted range, and that no mean exists once every reading is dropped.
    EXPECT_EQ(SMC::plausibleMean({0, 45, 55}), 50.0);
    EXPECT_EQ(SMC::plausibleMean({0, 130}), std::nullopt);
    EXPECT_EQ(SMC::plausibleMean({10, 125}), std::nullopt);
}
