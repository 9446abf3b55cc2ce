#include "media/MeterTap.h"

#include "media/AudioLevels.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>

namespace {
// kissfft's forward transform is half the scale of the one the levels were tuned on, so its
// squared magnitudes are multiplied by 4; the further 2^-20 makes a full-scale sine about 0 dB.
constexpr float kMagnitudeScale = 4.0f / 1048576.0f;
} // namespace

MeterTap::MeterTap(double sampleRate, Bands& bands, Analysed analysed)
    : m_rate(sampleRate > 0 ? sampleRate : 48000), m_bands(bands), m_analysed(std::move(analysed)), m_samples(kSize),
      m_window(kSize), m_spectrum(2 * (kSize / 2 + 1)), m_mags(kSize / 2) {
    m_fft = kiss_fftr_alloc(kSize, 0, nullptr, nullptr);
    // Hann window scaled to a mean square of 1.
    const double scale = std::sqrt(2.0 / 3.0);
    for (int i = 0; i < kSize; ++i) m_window[i] = float(scale * (1 - std::cos(2 * M_PI * i / kSize)));
}

MeterTap::~MeterTap() {
    // The recording goes first, so the server thread no longer feeds what is freed next.
    m_recording.reset();
    kiss_fftr_free(m_fft);
}

std::unique_ptr<MeterTap> MeterTap::start(PulseAudio& pulse, Bands& bands, Analysed analysed) {
    const PulseSnapshot s = pulse.snapshot();
    const PulseDevice* out = s.sink(s.defaultSink);
    if (!out || out->monitor.isEmpty()) return nullptr;
    const quint32 rate = pulse.recordingRate(out->monitor);
    auto tap = std::make_unique<MeterTap>(double(rate), bands, std::move(analysed));
    if (!tap->m_fft) return nullptr;
    MeterTap* raw = tap.get();
    // A fragment a block: the server thread wakes once per analysis.
    tap->m_recording = pulse.record(
        out->monitor, QStringLiteral("Lumbra Bars"), 2, rate,
        [raw](const float* data, size_t frames, int channels) { raw->feed(data, frames, channels); }, kSize);
    if (!tap->m_recording) return nullptr;
    return tap;
}

void MeterTap::feed(const float* interleaved, size_t frames, int channels) {
    if (!m_fft) return;
    const size_t n = size_t(std::max(channels, 1));
    // A block's worth at a time; the server hands over about one block per call.
    while (frames > 0) {
        const size_t take = std::min(frames, size_t(kSize - m_filled));
        float* out = m_samples.data() + m_filled;
        if (n == 2) {
            for (size_t f = 0; f < take; ++f) out[f] = (interleaved[2 * f] + interleaved[2 * f + 1]) / 2.0f;
        } else {
            for (size_t f = 0; f < take; ++f) {
                float sum = 0;
                for (size_t c = 0; c < n; ++c) sum += interleaved[f * n + c];
                out[f] = sum / float(n);
            }
        }
        interleaved += take * n;
        frames -= take;
        m_filled += int(take);
        if (m_filled == kSize) {
            analyse();
            m_filled = 0;
        }
    }
}

void MeterTap::analyse() {
    for (int i = 0; i < kSize; ++i) m_samples[i] *= m_window[i];
    auto* spectrum = reinterpret_cast<kiss_fft_cpx*>(m_spectrum.data());
    kiss_fftr(m_fft, m_samples.data(), spectrum);
    for (int k = 0; k < kSize / 2; ++k)
        m_mags[k] = (spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i) * kMagnitudeScale;
    AudioLevels::bands(m_mags.data(), kSize / 2, m_rate, m_levels);
    for (int i = 0; i < 5; ++i) m_bands[i].store(m_levels[i], std::memory_order_relaxed);
    if (m_analysed) m_analysed();
}
