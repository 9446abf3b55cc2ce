#pragma once

#include "media/MeterTap.h"

#include <QObject>

#include <array>
#include <atomic>
#include <memory>

class PulseAudio;

// The spectrum meter: five band levels from 0 to 1 of what the computer plays, for the
// visualizer bars and the hardware report. It runs only while somebody holds it: the first
// `retain` starts the tap on the default output's monitor, the last `release` stops it. The tap's
// thread writes the levels; readers read them when `read` says there are new ones, or poll them.
class AudioLevels : public QObject {
    Q_OBJECT
public:
    static constexpr int kBands = 5;
    // Band edges in Hz: five bands between six edges.
    static constexpr std::array<double, kBands + 1> kEdges{40, 120, 400, 1200, 3500, 12000};

    static AudioLevels& shared();
    explicit AudioLevels(PulseAudio& pulse);
    ~AudioLevels() override;

    // Main thread.
    void retain();
    void release();
    int users() const { return m_users; }
    // A tap exists and still records.
    bool running() const { return m_meter && !m_meter->failed(); }

    // Any thread; a reader may see a level of the previous block.
    float band(int i) const { return m_bands[i].load(std::memory_order_relaxed); }
    std::array<float, kBands> levels() const;

    // One user for as long as the object lives: views keep one while they are on screen.
    class Hold {
    public:
        explicit Hold(AudioLevels& levels = AudioLevels::shared()) : m_levels(levels) { m_levels.retain(); }
        ~Hold() { m_levels.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        AudioLevels& m_levels;
    };

    // Turns `count` squared FFT magnitudes at a sample rate into the five levels in place: each
    // band's level follows its loudness within 20 dB below the band's recent peak, rising at once
    // and falling halfway per call. The peaks are shared by every caller in the process.
    static void bands(const float* mags, int count, double sampleRate, float* levels);
    static float peak(int band);
    static void resetPeaks();

signals:
    // New levels, on the main thread, once per analysed block of the tap (readings that come
    // faster than the main thread takes them make one signal).
    void read();

private:
    // The tap's thread, after each analysis.
    void analysed();

    PulseAudio& m_pulse;
    MeterTap::Bands m_bands{};
    int m_users = 0;
    std::unique_ptr<MeterTap> m_meter;
    std::atomic<bool> m_posted{false};
};
