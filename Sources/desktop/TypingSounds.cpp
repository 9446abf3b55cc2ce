/*
 * Turns a key code into a short decaying burst of noise and sine tone and hands it to an audio
 * stream. A click first makes sure of a working stream, then reads the sound's name and volume
 * from the settings, so a change is heard at the next key, and takes the samples from a cache
 * filled on demand. The samples hold no volume: it goes along with each play, so one buffer serves
 * every level.
 */
#include "desktop/TypingSounds.h"

#include "platform/audio/ClickStream.h"
#include "platform/files/Defaults.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>

TypingSounds& TypingSounds::shared() {
    static TypingSounds* instance =
        new TypingSounds(Defaults::shared(), [] { return QRandomGenerator::global()->generateDouble() * 2 - 1; });
    return *instance;
}

TypingSounds::TypingSounds(const Defaults& defaults, Noise noise) : m_defaults(defaults), m_noise(std::move(noise)) {}

TypingSounds::~TypingSounds() = default;

QList<float> TypingSounds::synthesize(const QString& name, bool deep, const Noise& noise) {
    const bool bubble = name == QLatin1String("Bubble");
    const bool typewriter = name == QLatin1String("Typewriter");
    const bool soft = name == QLatin1String("Soft");
    const int frames = bubble ? 2646 : typewriter ? 2205 : 1543;
    double f = typewriter ? 1500 : soft ? 700 : bubble ? 600 : 2200;
    if (deep) f *= 0.55;
    const double k = soft ? 90 : 140;
    QList<float> out(frames);
    double n = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double e = std::exp(-k * t);
        const double w = noise();
        // A running average that moves a fifth of the way to each new noise value, which dulls the
        // hiss; only the "Soft" mix uses it.
        n += 0.2 * (w - n);
        // The factor grows with time, so the bubble's pitch glides upwards while it fades.
        const double F = bubble ? f * (1 + 12 * t) : f;
        const double s = std::sin(2 * std::numbers::pi * F * t);
        const double mix = soft         ? 0.6 * n + 0.2 * s
                           : bubble     ? 0.8 * s
                           : typewriter ? 0.5 * w + 0.5 * s
                                        : 0.7 * w + 0.3 * s;
        // The mix weights sum to at most 1, so noise within [-1, 1] keeps every sample within 0.6
        // either way.
        out[i] = float(mix * e * 0.6);
    }
    return out;
}

const QList<float>& TypingSounds::buffer(const QString& name, bool deep) {
    const QString key = deep ? name + QStringLiteral("-deep") : name;
    auto it = m_buffers.find(key);
    if (it == m_buffers.end()) it = m_buffers.insert(key, synthesize(name, deep, m_noise));
    return *it;
}

void TypingSounds::prepare() {
    // A stream whose server went away is replaced, so a restarted server is found again.
    if (m_stream && !m_stream->failed()) return;
    m_stream = std::make_unique<ClickStream>(kRate);
    m_stream->open();
}

void TypingSounds::click(quint16 code) {
    prepare();
    const QString name = m_defaults.stringOr(QStringLiteral("typingSounds.sound"), QStringLiteral("Mechanical"));
    const bool deep = code == kSpace || code == kReturn;
    const double volume = m_defaults.contains(QStringLiteral("typingSounds.volume"))
                              ? m_defaults.doubleValue(QStringLiteral("typingSounds.volume")) / 100
                              : 0.5;
    m_stream->play(buffer(name, deep), volume);
}
