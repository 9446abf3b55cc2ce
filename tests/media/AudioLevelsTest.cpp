#include "media/AudioLevels.h"
#include "media/MeterTap.h"
#include "platform/audio/PulseAudio.h"
#include "support/PulseSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 48000; // bin width 46.875 Hz with 512 magnitudes

class Bands : public ::testing::Test {
protected:
    void SetUp() override { AudioLevels::resetPeaks(); }
    // One call with a single magnitude at a bin.
    void hit(int bin, float magnitude) {
        std::vector<float> mags(512, 0.0f);
        mags[bin] = magnitude;
        AudioLevels::bands(mags.data(), 512, kRate, levels);
    }
    float levels[5] = {};
};

float dbToMagnitude(double db) { return float(std::pow(10.0, db / 10.0)); } // squared amplitude

} // namespace

TEST_F(Bands, BassHitLightsTheBassBandAndDropsBackBetweenHits) {
    hit(1, 4.0f);
    EXPECT_FLOAT_EQ(levels[0], 1.0f);
    EXPECT_FLOAT_EQ(levels[4], 0.0f);
    hit(1, 0.04f); // 20 dB down: the level falls halfway towards almost nothing
    EXPECT_LT(levels[0], 0.6f);
    EXPECT_GT(levels[0], 0.5f);
}

TEST_F(Bands, LevelsAreMeasuredAgainstTheBandsOwnPeak) {
    struct Case {
        double belowPeakDB;
        float target;
    };
    // The peak first falls by 0.08 dB, so 10 dB down reads a little above one half and 20 dB down
    // a hair above nothing.
    const Case cases[] = {{0, 1.0f}, {10, 0.504f}, {20, 0.004f}, {21, 0.0f}, {40, 0.0f}};
    for (const Case& c : cases) {
        AudioLevels::resetPeaks();
        hit(20, dbToMagnitude(-6)); // band 2 covers bins 8..<25
        levels[2] = 0;              // start from a dark bar to read the target itself
        hit(20, dbToMagnitude(-6 - c.belowPeakDB));
        EXPECT_NEAR(levels[2], c.target, 0.002) << c.belowPeakDB << " dB below";
    }
}

TEST_F(Bands, SilenceHalvesEveryBandAndKeepsThePeak) {
    std::vector<float> loud(512, 0.0f);
    for (int bin : {1, 5, 20, 40, 100}) loud[bin] = 1.0f;
    AudioLevels::bands(loud.data(), 512, kRate, levels);
    const float peak = AudioLevels::peak(3);
    std::vector<float> silence(512, 0.0f);
    AudioLevels::bands(silence.data(), 512, kRate, levels);
    for (float l : levels) EXPECT_FLOAT_EQ(l, 0.5f);
    AudioLevels::bands(silence.data(), 512, kRate, levels);
    for (float l : levels) EXPECT_FLOAT_EQ(l, 0.25f);
    EXPECT_FLOAT_EQ(AudioLevels::peak(3), peak);
}

TEST_F(Bands, BinRangesAt48kHz) {
    // Band 0 is bin 1 alone; band 4 runs from bin 74 up to, not including, 256.
    struct Case {
        int bin;
        int band; // -1: no band
    };
    const Case cases[] = {{0, -1}, {1, 0},  {2, 1},  {7, 1},   {8, 2},    {24, 2},
                          {25, 3}, {73, 3}, {74, 4}, {255, 4}, {256, -1}, {511, -1}};
    for (const Case& c : cases) {
        AudioLevels::resetPeaks();
        std::fill(std::begin(levels), std::end(levels), 0.0f);
        hit(c.bin, 1.0f);
        for (int b = 0; b < 5; ++b) EXPECT_EQ(levels[b] > 0, b == c.band) << "bin " << c.bin << " band " << b;
    }
}

TEST_F(Bands, ARateTooLowForTheTopBandLeavesItDark) {
    std::vector<float> mags(512, 1.0f);
    AudioLevels::bands(mags.data(), 512, 6000, levels);
    EXPECT_FLOAT_EQ(levels[4], 0.0f);
    EXPECT_GT(levels[0], 0.0f);
}

namespace {

// Feeds a tap `blocks` full FFT blocks of a stereo sine.
void feedTone(MeterTap& tap, double hertz, double amplitude, int blocks) {
    std::vector<float> stereo(2 * MeterTap::kSize);
    static long t = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < MeterTap::kSize; ++i, ++t) {
            const float v = float(amplitude * std::sin(2 * M_PI * hertz * double(t) / tap.sampleRate()));
            stereo[2 * i] = stereo[2 * i + 1] = v;
        }
        tap.feed(stereo.data(), MeterTap::kSize, 2);
    }
}

} // namespace

TEST(MeterTap, AToneLightsItsBandAndLeavesDistantBandsDark) {
    // Tones on bin centres leak only into their neighbouring bins.
    struct Case {
        int bin;
        int band;
        std::vector<int> dark;
    };
    const Case cases[] = {
        {1, 0, {2, 3, 4}}, {5, 1, {0, 2, 3, 4}}, {16, 2, {0, 1, 3, 4}}, {48, 3, {0, 1, 2, 4}}, {128, 4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        AudioLevels::resetPeaks();
        MeterTap::Bands bands{};
        MeterTap tap(kRate, bands);
        feedTone(tap, c.bin * kRate / MeterTap::kSize, 0.5, 4);
        EXPECT_FLOAT_EQ(bands[c.band].load(), 1.0f) << "bin " << c.bin;
        for (int d : c.dark) EXPECT_EQ(bands[d].load(), 0.0f) << "bin " << c.bin << " band " << d;
    }
}

TEST(MeterTap, SilenceGivesZeroBandsAndPartialBlocksWait) {
    AudioLevels::resetPeaks();
    MeterTap::Bands bands{};
    MeterTap tap(0, bands); // a rate of 0 is taken as 48000
    EXPECT_EQ(tap.sampleRate(), 48000);
    std::vector<float> zeros(2 * 3000, 0.0f);
    tap.feed(zeros.data(), 3000, 2);
    for (auto& b : bands) EXPECT_EQ(b.load(), 0.0f);
    MeterTap::Bands loud{};
    MeterTap partial(kRate, loud);
    std::vector<float> ones(2 * (MeterTap::kSize - 1), 0.5f);
    partial.feed(ones.data(), MeterTap::kSize - 1, 2); // one sample short of a block
    for (auto& b : loud) EXPECT_EQ(b.load(), 0.0f);
}

TEST(AudioLevels, WithoutAServerUsersAreCountedAndNothingRuns) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    PulseAudio pulse;
    pulse.start();
    AudioLevels levels(pulse);
    float buffer[5] = {};
    std::vector<float> mags(512, 1.0f);
    AudioLevels::bands(mags.data(), 512, kRate, buffer); // raises every peak
    levels.retain();
    levels.retain();
    EXPECT_EQ(levels.users(), 2);
    EXPECT_FALSE(levels.running());
    levels.release();
    levels.release();
    levels.release(); // unmatched: stays at 0 and resets again
    EXPECT_EQ(levels.users(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(levels.band(i), 0.0f);
        EXPECT_EQ(AudioLevels::peak(i), -120.0f);
    }
    {
        AudioLevels::Hold hold(levels);
        EXPECT_EQ(levels.users(), 1);
    }
    EXPECT_EQ(levels.users(), 0);
}

namespace {

class PeerAudioLevels : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        AudioLevels::resetPeaks();
        pulse.start();
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
    }
    // Our recording streams, by the source they record.
    QStringList meterSources() const {
        QStringList out;
        const PulseSnapshot s = pulse.snapshot();
        for (const PulseStream& r : s.recording)
            if (r.appName == "Lumbra")
                if (const PulseDevice* d = s.sourceByIndex(r.device)) out << d->name;
        return out;
    }
    PulseSession session;
    PulseAudio pulse;
};

} // namespace

TEST_F(PeerAudioLevels, OneTapForAllUsersOnTheOutputItStartedOn) {
    AudioLevels levels(pulse);
    EXPECT_TRUE(meterSources().isEmpty()) << "no stream while nobody holds the meter";
    levels.retain();
    levels.retain();
    EXPECT_TRUE(levels.running());
    EXPECT_TRUE(waitUntil([&] { return meterSources() == QStringList{"one.monitor"}; }));
    EXPECT_TRUE(session.pactl({"list", "source-outputs"})->contains("media.name = \"Lumbra Bars\""));
    ASSERT_TRUE(session.pactl({"set-default-sink", "two"}));
    ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().defaultSink == "two"; }));
    levels.release();
    EXPECT_TRUE(levels.running());
    EXPECT_EQ(meterSources(), QStringList{"one.monitor"});
    levels.release();
    EXPECT_FALSE(levels.running());
    EXPECT_TRUE(waitUntil([&] { return meterSources().isEmpty(); }));
}

TEST_F(PeerAudioLevels, AToneLightsItsBandAndSilenceLeavesEveryBandAtZero) {
    AudioLevels levels(pulse);
    AudioLevels::Hold hold(levels);
    ASSERT_TRUE(levels.running());
    // A second recording of the same monitor shows when the sink delivers sound (the null sink
    // starts only after its first idle period, up to 2 s); then the meter has heard silence too.
    std::atomic<int> frames{0};
    auto probe = pulse.record("one.monitor", "probe", 1, 0, [&](const float*, size_t n, int) { frames += int(n); });
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(waitUntil([&] { return frames.load() > 4 * MeterTap::kSize; }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(levels.band(i), 0.0f) << "silence, band " << i;
    struct Case {
        double hertz;
        int band;
        std::vector<int> dark;
    };
    const Case cases[] = {{250, 1, {4}}, {6000, 4, {0, 1}}};
    for (const Case& c : cases) {
        auto tone = session.playTone("one", c.hertz, 3.0);
        ASSERT_NE(tone, nullptr);
        // The tone's onset is a click across the spectrum; the far bands go dark once it has passed.
        const auto steady = [&] {
            bool dark = true;
            for (int d : c.dark) dark &= levels.band(d) < 0.05f;
            return levels.band(c.band) > 0.9f && dark;
        };
        EXPECT_TRUE(waitUntil(steady, 6000)) << c.hertz << " Hz: " << levels.band(0) << " " << levels.band(1) << " "
                                             << levels.band(2) << " " << levels.band(3) << " " << levels.band(4);
        tone->kill();
        tone->waitForFinished();
        EXPECT_TRUE(waitUntil([&] { return levels.band(c.band) < 0.01f; })) << c.hertz << " Hz falls back";
    }
}

// The tap's readings are told on the main thread, one each; a main thread that lags behind hears
// of the newest levels once rather than of every block it missed.
TEST_F(PeerAudioLevels, ReadingsAreToldOnTheMainThreadOnceForAllThatCameWhileItWasBusy) {
    AudioLevels levels(pulse);
    int told = 0;
    bool onMain = true;
    QObject::connect(&levels, &AudioLevels::read, [&] {
        ++told;
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    AudioLevels::Hold hold(levels);
    ASSERT_TRUE(levels.running());
    std::atomic<int> frames{0};
    auto probe = pulse.record("one.monitor", "probe", 1, 0, [&](const float*, size_t n, int) { frames += int(n); });
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(waitUntil([&] { return told >= 5; }, 8000)) << "readings are told";
    EXPECT_TRUE(onMain);

    // Busy, not taking events, while the tap reads four blocks or more.
    QCoreApplication::sendPostedEvents();
    const int heard = frames.load();
    const int before = told;
    QDeadlineTimer deadline(8000);
    while (frames.load() - heard < 4 * MeterTap::kSize && !deadline.hasExpired()) QThread::msleep(5);
    ASSERT_GE(frames.load() - heard, 4 * MeterTap::kSize);
    QCoreApplication::sendPostedEvents();
    // One, or two when a block ended just while the first was told.
    EXPECT_GE(told - before, 1);
    EXPECT_LE(told - before, 2) << (frames.load() - heard) / MeterTap::kSize << " blocks came meanwhile";
}
