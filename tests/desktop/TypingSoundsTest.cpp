// Typing sounds: the synthesised clicks with a fixed noise source, their cache, and a click heard on
// a private sound server's sink.
#include "desktop/TypingSounds.h"

#include "platform/audio/ClickStream.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"
#include "support/PulseSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>

namespace {

TypingSounds::Noise constant(double value) {
    return [value] { return value; };
}

} // namespace

TEST(TypingSoundsSynthesis, FramesTonesAndFades) {
    struct Case {
        const char* name;
        bool deep;
        int frames;
        double hertz;
        double decay;
        double tone; // share of the tone in the mix
    } cases[] = {
        {"Mechanical", false, 1543, 2200, 140, 0.3}, {"Mechanical", true, 1543, 1210, 140, 0.3},
        {"Typewriter", false, 2205, 1500, 140, 0.5}, {"Typewriter", true, 2205, 825, 140, 0.5},
        {"Soft", false, 1543, 700, 90, 0.2},         {"Soft", true, 1543, 385, 90, 0.2},
        {"Bubble", false, 2646, 600, 140, 0.8},      {"Bubble", true, 2646, 330, 140, 0.8},
        {"Glass", false, 1543, 2200, 140, 0.3},
    };
    const QString bubble = QStringLiteral("Bubble");
    for (const Case& c : cases) {
        // Silent noise leaves the tone alone.
        const QList<float> tone = TypingSounds::synthesize(c.name, c.deep, constant(0));
        ASSERT_EQ(tone.size(), c.frames) << c.name;
        for (int i : {1, 37, 500, c.frames - 1}) {
            const double t = double(i) / TypingSounds::kRate;
            const double f = c.name == bubble ? c.hertz * (1 + 12 * t) : c.hertz;
            const double expected = c.tone * std::sin(2 * std::numbers::pi * f * t) * std::exp(-c.decay * t) * 0.6;
            EXPECT_NEAR(tone[i], expected, 1e-6) << c.name << (c.deep ? " deep" : "") << " at " << i;
        }
        EXPECT_EQ(tone[0], 0.0f) << c.name;
    }
    // Bubble has no noise at all: its first sample is 0 whatever the source gives.
    EXPECT_EQ(TypingSounds::synthesize("Bubble", false, constant(1))[0], 0.0f);

    // Full noise: Mechanical starts at 0.7 × 0.6 and fades to about 0.0075 of that scale.
    const QList<float> loud = TypingSounds::synthesize("Mechanical", false, constant(1));
    EXPECT_NEAR(loud[0], 0.42, 1e-6);
    const double end = std::exp(-140.0 * 1542 / TypingSounds::kRate);
    EXPECT_NEAR(end, 0.0075, 0.0002);
    EXPECT_LE(std::abs(loud.last()), 0.6 * end + 1e-6);
    // Soft hears the noise only through its low-pass: the first step is a fifth of it.
    EXPECT_NEAR(TypingSounds::synthesize("Soft", false, constant(1))[0], 0.6 * 0.2 * 0.6, 1e-6);
}

TEST(TypingSoundsSynthesis, EachSoundIsMadeOnceAndKept) {
    Defaults d{QString()};
    int drawn = 0;
    TypingSounds sounds(d, [&drawn] {
        ++drawn;
        return 0.5;
    });
    const QList<float>& deep = sounds.buffer("Soft", true);
    const int afterFirst = drawn;
    EXPECT_EQ(afterFirst, 1543);
    EXPECT_EQ(&sounds.buffer("Soft", true), &deep);
    EXPECT_EQ(drawn, afterFirst);
    sounds.buffer("Soft", false);
    sounds.buffer("Glass", false);
    EXPECT_EQ(sounds.cached(), 3);
}

TEST(PeerTypingSounds, AClickReachesTheSink) {
    PulseSession session;
    LUMBRA_REQUIRE_PULSE(session);
    PulseAudio pulse;
    pulse.start();
    ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; }));
    std::atomic<float> loudest{0};
    auto rec = pulse.record("one.monitor", "Lumbra Test", 1, 44100, [&](const float* data, size_t n, int) {
        for (size_t i = 0; i < n; ++i)
            if (std::abs(data[i]) > loudest.load()) loudest.store(std::abs(data[i]));
    });
    ASSERT_NE(rec, nullptr);

    Defaults d{QString()};
    d.set("typingSounds.volume", 100);
    TypingSounds sounds(d, constant(1));
    // The first click opens the stream and is played once it is ready.
    sounds.click(0);
    EXPECT_TRUE(waitUntil([&] { return loudest.load() > 0.2f; })) << "loudest " << loudest.load();
    EXPECT_FALSE(sounds.stream()->failed());
}
