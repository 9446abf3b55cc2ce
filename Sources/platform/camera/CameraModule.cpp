// The camera module's entry point. Built as a shared library of its own with the files that see
// Qt Multimedia.
#include "platform/camera/CameraModule.h"
#include "platform/base/EngineModule.h"

namespace {

const CameraTable kTable{&qtFrameSource, &qtLiveCamera};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == CameraTable::kVersion ? &kTable : nullptr; }
