/*
 * Holds the focus sound's settings and runs its stream. start builds a generator and hands it to
 * the engine, whose audio thread then shares only the atomic level with this object. tick has to
 * be called regularly, since it alone notices a failed stream or a reached time limit.
 */
#include "media/FocusSounds.h"

#include "media/FocusGenerator.h"
#include "platform/base/Clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

FocusSounds& FocusSounds::shared() {
    static FocusSounds* instance = new FocusSounds(FocusEngine::pulse(PulseAudio::shared()));
    return *instance;
}

FocusSounds::FocusSounds(std::unique_ptr<FocusEngine> engine, QObject* parent)
    : QObject(parent), m_engine(std::move(engine)) {}

// The render callback reads m_level through a pointer, so the stream must end while that member
// still exists.
FocusSounds::~FocusSounds() { m_stream.reset(); }

QStringList FocusSounds::kinds() { return FocusGenerator::kinds(); }

void FocusSounds::setKind(const QString& kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    emit kindChanged(m_kind);
    // The running generator's kind is fixed, so a change needs a new stream; this also starts the
    // time limit afresh.
    if (m_playing) {
        stop();
        start();
    }
}

void FocusSounds::setVolume(double volume) {
    if (!std::isfinite(volume)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume == m_volume) return;
    m_volume = volume;
    m_level.store(float(volume), std::memory_order_relaxed);
    emit volumeChanged(m_volume);
}

void FocusSounds::setLimit(int minutes) {
    // Read only by start, so a sound already playing keeps its stop time.
    if (minutes == m_limit) return;
    m_limit = minutes;
    emit limitChanged(m_limit);
}

void FocusSounds::setPlaying(bool playing) {
    if (playing == m_playing) return;
    m_playing = playing;
    emit playingChanged(m_playing);
}

void FocusSounds::start() {
    if (m_playing || !m_engine) return;
    const double rate = m_engine->sampleRate();
    if (rate <= 0) return;
    // Copied into the callback, which then owns its generator state.
    FocusGenerator generator(FocusGenerator::soundOf(m_kind), rate, QRandomGenerator::global()->generate());
    std::atomic<float>* level = &m_level;
    auto stream = m_engine->play(rate, [generator, level](float* out, size_t frames, int channels) mutable {
        generator.render(out, frames, channels, level->load(std::memory_order_relaxed));
    });
    if (!stream) return;
    m_stream = std::move(stream);
    // A limit below 1 means no stop time, and clears one left from an earlier run.
    if (m_limit >= 1)
        m_stopAt = now().addSecs(qint64(m_limit) * 60);
    else
        m_stopAt.reset();
    setPlaying(true);
}

void FocusSounds::stop() {
    m_stream.reset();
    setPlaying(false);
}

void FocusSounds::tick() {
    if (!m_playing) return;
    if (m_stream && m_stream->failed()) return stop();
    if (m_stopAt && now() >= *m_stopAt) stop();
}
