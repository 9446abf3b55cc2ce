#include "media/AudioLevels.h"

#include "platform/audio/PulseAudio.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFloorDB = -120;
constexpr float kSilence = 0.00001f;
constexpr float kPeakFall = 0.08f; // dB per block
constexpr float kRangeDB = 20;

std::array<std::atomic<float>, AudioLevels::kBands>& peaks() {
    static std::array<std::atomic<float>, AudioLevels::kBands> p{kFloorDB, kFloorDB, kFloorDB, kFloorDB, kFloorDB};
    return p;
}

} // namespace

AudioLevels& AudioLevels::shared() {
    static AudioLevels* instance = new AudioLevels(PulseAudio::shared());
    return *instance;
}

AudioLevels::AudioLevels(PulseAudio& pulse) : m_pulse(pulse) {
    for (auto& b : m_bands) b.store(0);
}

AudioLevels::~AudioLevels() = default;

std::array<float, AudioLevels::kBands> AudioLevels::levels() const {
    std::array<float, kBands> out;
    for (int i = 0; i < kBands; ++i) out[i] = band(i);
    return out;
}

void AudioLevels::retain() {
    // A tap that could not be built is tried again only after every user has left.
    if (m_users++ == 0) m_meter = MeterTap::start(m_pulse, m_bands, [this] { analysed(); });
}

void AudioLevels::analysed() {
    // One call on its way at a time: a main thread that lags behind draws the newest levels once.
    if (m_posted.exchange(true, std::memory_order_acq_rel)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_posted.store(false, std::memory_order_release);
            emit read();
        },
        Qt::QueuedConnection);
}

void AudioLevels::release() {
    if (m_users > 1) {
        --m_users;
        return;
    }
    m_users = 0;
    m_meter.reset();
    for (auto& b : m_bands) b.store(0);
    resetPeaks();
}

float AudioLevels::peak(int band) { return peaks()[band].load(std::memory_order_relaxed); }

void AudioLevels::resetPeaks() {
    for (auto& p : peaks()) p.store(kFloorDB, std::memory_order_relaxed);
}

void AudioLevels::bands(const float* mags, int count, double sampleRate, float* levels) {
    const double width = sampleRate / (2.0 * count);
    for (int i = 0; i < kBands; ++i) {
        const int lo = std::max(1, int(kEdges[i] / width));
        const int hi = std::min(count - 1, std::max(lo + 1, int(kEdges[i + 1] / width)));
        float target = 0;
        // At rates of about 7 kHz or less the top band has no bins left: it stays dark.
        if (hi > lo) {
            float power = 0;
            for (int k = lo; k < hi; ++k) power += mags[k];
            const float amplitude = std::sqrt(power / float(hi - lo));
            if (amplitude > kSilence) {
                const float db = 20 * std::log10(amplitude);
                const float peak = std::max(peaks()[i].load(std::memory_order_relaxed) - kPeakFall, db);
                peaks()[i].store(peak, std::memory_order_relaxed);
                target = std::min((db - peak + kRangeDB) / kRangeDB, 1.0f);
                if (!(target >= 0)) target = 0;
            }
        }
        levels[i] = target > levels[i] ? target : levels[i] + (target - levels[i]) * 0.5f;
    }
}
