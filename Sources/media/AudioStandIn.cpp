#include "media/AudioStandIn.h"

#include <algorithm>
#include <cmath>

void AudioStandIn::setVolume(double volume) {
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    // As the model does: raising a muted output unmutes it.
    if (m_muted && m_volume > 0) m_muted = false;
    emit changed();
}

void AudioStandIn::setMuted(bool muted) {
    m_muted = muted;
    emit changed();
}

void AudioStandIn::toggleMic() {
    m_micMuted = !m_micMuted;
    emit changed();
}

void AudioStandIn::setDefault(quint32 id) {
    // As the model does: a device with output streams becomes the output.
    for (const Device& d : m_devices) {
        if (d.id != id) continue;
        (d.output ? m_outputID : m_inputID) = id;
        emit changed();
        return;
    }
}

void AudioStandIn::setDevices(const QList<Device>& devices, quint32 outputID, quint32 inputID) {
    m_devices = devices;
    m_outputID = outputID;
    m_inputID = inputID;
    emit changed();
}
