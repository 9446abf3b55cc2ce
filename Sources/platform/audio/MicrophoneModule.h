#pragma once

#include "platform/audio/MicrophoneInput.h"

// The entry points of the microphone module (Qt Multimedia's audio input), loaded through
// EngineModule.
struct MicrophoneTable {
    static constexpr int kVersion = 1;
    std::unique_ptr<MicrophoneInput> (*open)();
    bool (*exists)();
};
