/*
 * Hands the sound views one interface to the default devices: shared() returns the installed
 * controls while they exist, otherwise a ModelControls that forwards each call to AudioDevices.
 * The lookups by name and transport use only the virtual devices() and outputID(), so they work
 * the same over either.
 */
#include "media/AudioControls.h"

#include "platform/audio/PulseAudio.h"

#include <QPointer>

namespace {

// The shared model, as the views read it.
class ModelControls : public AudioControls {
public:
    explicit ModelControls(AudioDevices& audio) : m_audio(audio) {
        // The model's signal is passed on as this object's own, so views connect to one signal
        // whichever controls they got.
        connect(&m_audio, &AudioDevices::changed, this, &AudioControls::changed);
    }
    QList<Device> devices() const override { return m_audio.devices(); }
    quint32 outputID() const override { return m_audio.outputID(); }
    quint32 inputID() const override { return m_audio.inputID(); }
    double volume() const override { return m_audio.volume(); }
    bool muted() const override { return m_audio.muted(); }
    bool micMuted() const override { return m_audio.micMuted(); }
    void setVolume(double volume) override { m_audio.setVolume(volume); }
    void setMuted(bool muted) override { m_audio.setMuted(muted); }
    void toggleMic() override { m_audio.toggleMic(); }
    void setDefault(quint32 id) override { m_audio.setDefault(id); }
    void reload() override { m_audio.reload(); }

private:
    AudioDevices& m_audio;
};

// A QPointer does not own the controls: whoever installs them keeps them alive, and once they are
// deleted shared() falls back to the model.
QPointer<AudioControls>& installed() {
    static QPointer<AudioControls> controls;
    return controls;
}

} // namespace

AudioControls& AudioControls::shared() {
    if (AudioControls* c = installed()) return *c;
    // Made on the first call with nothing installed, then kept for the whole run.
    static AudioControls* model = over(AudioDevices::shared()).release();
    return *model;
}

std::unique_ptr<AudioControls> AudioControls::over(AudioDevices& audio) {
    return std::make_unique<ModelControls>(audio);
}

void AudioControls::install(AudioControls* controls) { installed() = controls; }

QString AudioControls::name() const {
    const quint32 id = outputID();
    for (const Device& d : devices())
        if (d.id == id) return d.name;
    return QStringLiteral("Output");
}

QString AudioControls::outputTransport() const {
    const quint32 id = outputID();
    for (const Device& d : devices())
        if (d.id == id) return PulseAudio::fourCCText(d.transport);
    return QString();
}
