/*
 * Judges generated noise mostly by measurement. render() makes a mono buffer from a fixed seed.
 * From there bandPower() gives spectrum levels whose ratios dB() turns into slopes, while
 * envelope() reduces the buffer to loudness over time, from which period() and depth() read how
 * long and how strong a swell is. Two tests compare samples exactly instead, which works because
 * the same seed and kind give the same samples.
 */
#include "media/FocusGenerator.h"

#include <gtest/gtest.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Sound = FocusGenerator::Sound;
constexpr double kRate = 48000;

std::vector<float> render(Sound sound, double seconds, uint32_t seed = 7, float volume = 1.0f) {
    FocusGenerator g(sound, kRate, seed);
    std::vector<float> out(size_t(kRate * seconds));
    g.render(out.data(), out.size(), 1, volume);
    return out;
}

// Mean power per bin between two frequencies: Hann-windowed 8192-point blocks, averaged.
double bandPower(const std::vector<float>& x, double lo, double hi) {
    // 8192 points at 48 kHz put the bins 5.86 Hz apart, so 20 to 30 Hz covers bins 4 and 5, and
    // 180 to 220 Hz covers bins 31 to 37. Dividing by the bin count makes bands of unequal width
    // comparable. The transform is not normalised, so use the results only as ratios.
    constexpr int n = 8192;
    kiss_fftr_cfg fft = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    std::vector<float> block(n);
    std::vector<kiss_fft_cpx> spectrum(n / 2 + 1);
    const int k0 = int(std::ceil(lo * n / kRate)), k1 = int(std::floor(hi * n / kRate));
    double sum = 0;
    int count = 0;
    // Samples after the last whole block are dropped: 12 s gives 70 blocks. Input shorter than one
    // block leaves count at 0 and the result NaN.
    for (size_t off = 0; off + n <= x.size(); off += n) {
        // The window fades both block ends to keep the strong low frequencies from leaking into
        // the much weaker high bins.
        for (int i = 0; i < n; ++i) block[i] = x[off + i] * float(0.5 - 0.5 * std::cos(2 * M_PI * i / n));
        kiss_fftr(fft, block.data(), spectrum.data());
        for (int k = k0; k <= k1; ++k, ++count)
            sum += double(spectrum[k].r) * spectrum[k].r + double(spectrum[k].i) * spectrum[k].i;
    }
    kiss_fftr_free(fft);
    return sum / count;
}

double dB(double ratio) { return 10 * std::log10(ratio); }

// The loudness of each window, as RMS.
std::vector<double> envelope(const float* x, size_t frames, double window) {
    const size_t n = size_t(kRate * window);
    std::vector<double> out;
    for (size_t off = 0; off + n <= frames; off += n) {
        double s = 0;
        for (size_t i = 0; i < n; ++i) s += double(x[off + i]) * x[off + i];
        out.push_back(std::sqrt(s / double(n)));
    }
    return out;
}

// The lag between 2 s and 20 s at which the envelope repeats best.
double period(const std::vector<double>& e, double window) {
    // Without removing the mean, the constant loudness would add much the same amount to every lag
    // and bury the swell.
    double mean = 0;
    for (double v : e) mean += v;
    mean /= double(e.size());
    int best = 0;
    double bestScore = -1e300;
    // Lags count windows, not seconds: with 0.25 s windows the search runs from 8 to 79. The
    // half-length limit keeps at least half of the envelope overlapping itself.
    for (int lag = int(2 / window); lag < int(20 / window) && lag < int(e.size() / 2); ++lag) {
        double s = 0;
        for (size_t i = 0; i + lag < e.size(); ++i) s += (e[i] - mean) * (e[i + lag] - mean);
        // Longer lags have fewer pairs, so the sum is averaged to keep the scores comparable.
        s /= double(e.size() - lag);
        if (s > bestScore) bestScore = s, best = lag;
    }
    return best * window;
}

// Quietest window over loudest: near 1 is a level sound, near 0 a swell that almost falls silent.
double depth(const std::vector<double>& e) {
    const auto [lo, hi] = std::minmax_element(e.begin(), e.end());
    return *lo / *hi;
}

} // namespace

TEST(FocusGenerator, KindsAreTheFourChoicesAndOtherTextSoundsLikeRain) {
    EXPECT_EQ(FocusGenerator::kinds(), (QStringList{"Rain", "Brown Noise", "Wind", "Waves"}));
    // Names match exactly, so a lower-case first letter or a trailing space already falls back to
    // rain.
    const struct {
        const char* text;
        Sound sound;
    } cases[] = {{"Rain", Sound::Rain},
                 {"Brown Noise", Sound::BrownNoise},
                 {"Wind", Sound::Wind},
                 {"Waves", Sound::Waves},
                 {"brown noise", Sound::Rain},
                 {"Thunder", Sound::Rain},
                 {"", Sound::Rain},
                 {"Wind ", Sound::Rain}};
    for (const auto& c : cases) EXPECT_EQ(FocusGenerator::soundOf(c.text), c.sound) << c.text;
    // Same seed, same kind of sound: the very same samples.
    const std::vector<float> rain = render(Sound::Rain, 0.5);
    EXPECT_EQ(render(FocusGenerator::soundOf("Thunder"), 0.5), rain);
    // Shows that the equality above is specific to rain and not something every kind would pass.
    EXPECT_NE(render(Sound::Waves, 0.5), rain);
}

TEST(FocusGenerator, RainAndWavesArePinkishBrownAndWindAreFlatAtTheBottom) {
    // Pink filter bank: about 11 dB more at 25 Hz than at 200 Hz; the brown integrator is flat
    // up to about 150 Hz (5 dB). Above a few hundred Hz every kind falls by about 6 dB an octave.
    const struct {
        Sound sound;
        double lowMin, lowMax;
    } cases[] = {{Sound::Rain, 9, 13}, {Sound::Waves, 8, 13}, {Sound::BrownNoise, 3, 7}, {Sound::Wind, 3, 7.5}};
    for (const auto& c : cases) {
        const std::vector<float> x = render(c.sound, 12);
        const double low = dB(bandPower(x, 20, 30) / bandPower(x, 180, 220));
        EXPECT_GT(low, c.lowMin) << int(c.sound);
        EXPECT_LT(low, c.lowMax) << int(c.sound);
        // 400 Hz to 3200 Hz is three octaves, so a fall of 6 dB an octave gives about 18 dB.
        const double high = dB(bandPower(x, 380, 420) / bandPower(x, 3000, 3400));
        EXPECT_GT(high, 13) << int(c.sound);
        EXPECT_LT(high, 20) << int(c.sound);
    }
}

TEST(FocusGenerator, WindAndWavesSwellWithTheirOwnPeriodsRainAndBrownStayLevel) {
    const struct {
        Sound sound;
        double period; // 0: no swell
        double depthMin, depthMax;
    } cases[] = {{Sound::Wind, 1 / 0.15, 0.0, 0.15},
                 {Sound::Waves, 12.5, 0.12, 0.3}, // sin² repeats every half turn
                 {Sound::Rain, 0, 0.5, 1},
                 {Sound::BrownNoise, 0, 0.5, 1}};
    for (const auto& c : cases) {
        // A minute holds nine wind swells and nearly five wave swells, enough repeats for period()
        // to lock on.
        const std::vector<float> x = render(c.sound, 60);
        const std::vector<double> e = envelope(x.data(), x.size(), 0.25);
        if (c.period > 0) { EXPECT_NEAR(period(e, 0.25), c.period, 0.5) << int(c.sound); }
        // Level kinds are measured over 0.5 s windows, because short windows of random noise
        // differ in loudness by chance and would look like a swell.
        const double d = depth(c.period > 0 ? e : envelope(x.data(), x.size(), 0.5));
        EXPECT_GE(d, c.depthMin) << int(c.sound);
        EXPECT_LE(d, c.depthMax) << int(c.sound);
    }
}

TEST(FocusGenerator, TheSwellKeepsItsPeriodAfterTenMinutes) {
    // A phase that only grows loses its fine steps in a float and stops after a few minutes.
    for (const auto& [sound, expected] : {std::pair{Sound::Wind, 1 / 0.15}, std::pair{Sound::Waves, 12.5}}) {
        FocusGenerator g(sound, kRate, 3);
        std::vector<float> minute(size_t(kRate * 60));
        // One generator runs on through all eleven minutes, but each pass overwrites the buffer,
        // so only the last minute, from 600 s to 660 s, is measured.
        for (int m = 0; m < 11; ++m) g.render(minute.data(), minute.size(), 1, 1.0f);
        const std::vector<double> e = envelope(minute.data(), minute.size(), 0.25);
        EXPECT_NEAR(period(e, 0.25), expected, 0.5) << int(sound);
        // A swell that had stopped would leave a level envelope with a depth near 1.
        EXPECT_LT(depth(e), 0.3) << int(sound);
    }
}

TEST(FocusGenerator, EveryChannelGetsTheSampleScaledByVolumeWithoutClipping) {
    for (Sound sound : {Sound::Rain, Sound::BrownNoise, Sound::Wind, Sound::Waves}) {
        const std::vector<float> mono = render(sound, 0.2, 11);
        FocusGenerator g(sound, kRate, 11);
        std::vector<float> stereo(2 * mono.size());
        g.render(stereo.data(), mono.size(), 2, 0.25f);
        for (size_t i = 0; i < mono.size(); ++i) {
            // Samples are interleaved, so frame i sits at 2i and 2i + 1. Exact equality holds
            // because multiplying by 0.25 only changes a float's exponent.
            ASSERT_EQ(stereo[2 * i], mono[i] * 0.25f) << int(sound) << " frame " << i;
            ASSERT_EQ(stereo[2 * i + 1], stereo[2 * i]);
        }
        const std::vector<float> silent = render(sound, 0.2, 11, 0.0f);
        EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0; }));
        // A minute at full volume stays inside full scale; the level differs by kind.
        const std::vector<float> full = render(sound, 60, 5);
        const float loudest = std::abs(
            *std::max_element(full.begin(), full.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LT(loudest, 1.0f) << int(sound);
        EXPECT_GT(loudest, 0.2f) << int(sound);
    }
}
