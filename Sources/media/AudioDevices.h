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
};
