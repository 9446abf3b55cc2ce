#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// The focus sound itself, sample by sample: white noise through a leaky pink filter bank and a
// leaky integrator (brown), shaped by kind. Runs on the audio thread: no allocation, no locks.
class FocusGenerator {
public:
    enum class Sound { Rain, BrownNoise, Wind, Waves };

    // The kinds people choose from, in the order offered.
    static QStringList kinds();
    // Exact names only; any other text sounds like rain.
    static Sound soundOf(const QString& kind);

    // Fresh filter memories; `seed` starts the noise (0 is replaced, it would stay silent).
    FocusGenerator(Sound sound, double sampleRate, uint32_t seed);

    // Writes `frames` interleaved frames: the sample times 0.5 times `volume` in every channel.
    void render(float* out, size_t frames, int channels, float volume);

private:
    float noise();

    Sound m_sound;
    float m_step; // phase advance per frame of the swell (wind) or the surf (waves)
    uint32_t m_random;
    float m_b0 = 0, m_b1 = 0, m_b2 = 0, m_br = 0, m_p = 0;
};
