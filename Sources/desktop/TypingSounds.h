#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class ClickStream;
class Defaults;

// A short synthesised click for every key press: "Mechanical", "Typewriter", "Soft" or "Bubble"
// ("typingSounds.sound"), with a deeper variant for Space and Return, at "typingSounds.volume"
// percent. Each sound is computed once per process and kept; each click cuts off the one before.
class TypingSounds {
public:
    static TypingSounds& shared();
    // Uniform noise in [-1, 1].
    using Noise = std::function<double()>;
    TypingSounds(const Defaults& defaults, Noise noise);
    ~TypingSounds();

    static constexpr int kRate = 44100;
    static constexpr quint16 kSpace = 49;
    static constexpr quint16 kReturn = 36;

    // Plays one click for the key, whatever "typingSounds.enabled" says.
    void click(quint16 code);
    // Opens the sound stream ahead of the first click.
    void prepare();

    // The samples of a sound, computed on first use and cached under "<name>" or "<name>-deep".
    const QList<float>& buffer(const QString& name, bool deep);
    int cached() const { return int(m_buffers.size()); }
    // The synthesis itself; names outside the four sound like "Mechanical".
    static QList<float> synthesize(const QString& name, bool deep, const Noise& noise);
    // The stream clicks go to (tests watch it); none before the first click or prepare().
    ClickStream* stream() const { return m_stream.get(); }

private:
    const Defaults& m_defaults;
    Noise m_noise;
    QHash<QString, QList<float>> m_buffers;
    std::unique_ptr<ClickStream> m_stream;
};
