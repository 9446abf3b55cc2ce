/*
 * Makes focus sounds by filtering white noise and, for wind and waves, varying its loudness with a
 * slow phase. Filter memories and phase live in the object, so successive render calls join
 * without a seam. One generator serves one stream, with its kind and sample rate fixed at
 * construction.
 */
#include "media/FocusGenerator.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kWindHz = 0.15f;  // a swell every 6.7 s
constexpr float kWavesHz = 0.08f; // sin² repeats every half turn: a wave every 12.5 s
} // namespace

QStringList FocusGenerator::kinds() {
    return {QStringLiteral("Rain"), QStringLiteral("Brown Noise"), QStringLiteral("Wind"), QStringLiteral("Waves")};
}

FocusGenerator::Sound FocusGenerator::soundOf(const QString& kind) {
    if (kind == QLatin1String("Brown Noise")) return Sound::BrownNoise;
    if (kind == QLatin1String("Wind")) return Sound::Wind;
    if (kind == QLatin1String("Waves")) return Sound::Waves;
    return Sound::Rain;
}

FocusGenerator::FocusGenerator(Sound sound, double sampleRate, uint32_t seed)
    : m_sound(sound), m_random(seed != 0 ? seed : 0x9E3779B9u) {
    const float hz = sound == Sound::Wind ? kWindHz : kWavesHz;
    // At 48000 frames a second wind advances 0.15 / 48000 = 0.000003125 turns per frame. A rate of
    // zero or less gives a step of 0, so the phase stands still.
    m_step = sampleRate > 0 ? float(hz / sampleRate) : 0.0f;
}

// xorshift32; its top 24 bits scaled to [-1, 1].
float FocusGenerator::noise() {
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return float(m_random >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

void FocusGenerator::render(float* out, size_t frames, int channels, float volume) {
    const float gain = 0.5f * volume;
    for (size_t i = 0; i < frames; ++i) {
        const float w = noise();
        m_b0 = m_b0 * 0.997f + w * 0.029591f;
        m_b1 = m_b1 * 0.985f + w * 0.032534f;
        m_b2 = m_b2 * 0.95f + w * 0.048056f;
        // Dividing by 1.02 makes the sum leak: with noise within [-1, 1] it settles inside that
        // range instead of drifting away.
        m_br = (m_br + w * 0.02f) / 1.02f;
        float x;
        switch (m_sound) {
        case Sound::BrownNoise: x = m_br * 3.5f; break;
        case Sound::Wind:
            m_p += m_step;
            // One turn is a whole period: wrapping keeps the phase fine-grained, where an ever
            // growing float would soon stop advancing and freeze the swell.
            if (m_p >= 1.0f) m_p -= 1.0f;
            // The factor swings between 0.10 and 1.00, so the wind does not fall fully silent.
            x = m_br * 3.5f * (0.55f + 0.45f * std::sin(kTwoPi * m_p));
            break;
        case Sound::Waves: {
            m_p += m_step;
            if (m_p >= 1.0f) m_p -= 1.0f;
            // The sine is 0 at phase 0 and again at 1, so wrapping causes no jump; the loudness
            // factor runs from 0.25 up to 1 at phase 0.5 and back.
            const float s = std::sin(kPi * m_p);
            x = (m_b0 + m_b1 + m_b2) * (0.25f + 0.75f * s * s);
            break;
        }
        case Sound::Rain:
        default: x = (m_b0 + m_b1 + m_b2) * 0.8f; break;
        }
        const float sample = x * gain;
        // Frames are interleaved: in stereo, frame 3 starts at out[6].
        float* frame = out + i * size_t(channels);
        for (int c = 0; c < channels; ++c) frame[c] = sample;
    }
}
