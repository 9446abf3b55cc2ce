#pragma once

#include "platform/audio/PulseAudio.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct kiss_fftr_state;

// The running spectrum meter: a recording of the default output's monitor and the analysis of
// what it hears, one 1024-point FFT per 1024 samples turned into the five band levels. The
// buffers and the FFT plan are made once, when the tap is built; the server thread that feeds
// it allocates nothing.
class MeterTap {
public:
    static constexpr int kSize = 1024;
    using Bands = std::array<std::atomic<float>, 5>;
    // Runs on the feeding thread after each analysis has stored its levels.
    using Analysed = std::function<void()>;

    // The analysis alone, fed by hand (tests, benchmarks).
    MeterTap(double sampleRate, Bands& bands, Analysed analysed = {});
    ~MeterTap();
    MeterTap(const MeterTap&) = delete;
    MeterTap& operator=(const MeterTap&) = delete;

    // Builds the analysis and records the monitor of the server's default output as "Lumbra
    // Bars"; none when there is no default output or the server refuses the stream.
    static std::unique_ptr<MeterTap> start(PulseAudio& pulse, Bands& bands, Analysed analysed = {});

    // Interleaved frames: the mean of each frame's channels is gathered, and every 1024 samples
    // (blocks do not overlap) make one analysis.
    void feed(const float* interleaved, size_t frames, int channels);
    // The recording ended (its device went away).
    bool failed() const { return m_recording && m_recording->failed(); }
    double sampleRate() const { return m_rate; }

private:
    void analyse();

    double m_rate;
    Bands& m_bands;
    Analysed m_analysed;
    kiss_fftr_state* m_fft = nullptr;
    std::vector<float> m_samples; // gathered mono samples, then windowed in place
    std::vector<float> m_window;
    std::vector<float> m_spectrum; // kSize / 2 + 1 complex values, interleaved
    std::vector<float> m_mags;     // kSize / 2 squared magnitudes
    int m_filled = 0;
    float m_levels[5] = {};
    std::unique_ptr<PulseAudio::Recording> m_recording;
};
