#include "media/AudioDevices.h"

AudioDevices& AudioDevices::shared() {
    static AudioDevices* instance = new AudioDevices;
    return *instance;
}

void AudioDevices::start() {}

// Without a device there is nothing to mute; the states stay as they are.
void AudioDevices::setMuted(bool) {}

void AudioDevices::toggleMic() {}
