#pragma once

#include <QObject>

// The audio input and output devices and the defaults among them. No audio server connection
// exists yet, so the list stays empty.
class AudioDevices : public QObject {
    Q_OBJECT
public:
    static AudioDevices& shared();

    // Loads the device list and follows device and default changes.
    void start();

    // The default output's and input's mute states; false while no device is known.
    bool muted() const { return m_muted; }
    void setMuted(bool muted);
    bool micMuted() const { return m_micMuted; }
    void toggleMic();

signals:
    void mutedChanged(bool muted);
    void micMutedChanged(bool muted);

private:
    bool m_muted = false;
    bool m_micMuted = false;
};
