#pragma once

#include "media/AudioControls.h"

// An audio state held in memory for scenes and tests: it keeps what it is told, and a new default
// takes effect at once, as the model's next reload would show it.
class AudioStandIn : public AudioControls {
    Q_OBJECT
public:
    using AudioControls::AudioControls;

    QList<Device> devices() const override { return m_devices; }
    quint32 outputID() const override { return m_outputID; }
    quint32 inputID() const override { return m_inputID; }
    double volume() const override { return m_volume; }
    bool muted() const override { return m_muted; }
    bool micMuted() const override { return m_micMuted; }
    void setVolume(double volume) override;
    void setMuted(bool muted) override;
    void toggleMic() override;
    void setDefault(quint32 id) override;

    void setDevices(const QList<Device>& devices, quint32 outputID, quint32 inputID);

private:
    QList<Device> m_devices;
    quint32 m_outputID = 0;
    quint32 m_inputID = 0;
    double m_volume = 0;
    bool m_muted = false;
    bool m_micMuted = false;
};
