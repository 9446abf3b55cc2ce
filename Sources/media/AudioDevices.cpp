#include "media/AudioDevices.h"

AudioDevices& AudioDevices::shared() {
    static AudioDevices* instance = new AudioDevices;
    return *instance;
}

void AudioDevices::start() {}
