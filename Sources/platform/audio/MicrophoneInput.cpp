/*
 * Opens the microphone through a separately loaded module: both calls fetch the module's function
 * table through EngineModule, and without a table they answer null or false.
 */
#include "platform/audio/MicrophoneInput.h"

#include "platform/audio/MicrophoneModule.h"
#include "platform/base/EngineModule.h"

namespace {

// Without the module there is no input to capture.
const MicrophoneTable* inputs() {
    return static_cast<const MicrophoneTable*>(
        EngineModule::table(QStringLiteral("microphone"), MicrophoneTable::kVersion));
}

} // namespace

std::unique_ptr<MicrophoneInput> MicrophoneInput::open() {
    const MicrophoneTable* t = inputs();
    return t ? t->open() : nullptr;
}

bool MicrophoneInput::exists() {
    const MicrophoneTable* t = inputs();
    return t && t->exists();
}
