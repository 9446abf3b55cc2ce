// The program's side of the camera module: the cameras are made there, opened with the first one.
// Without the module there is no camera.
#include "platform/base/EngineModule.h"
#include "platform/camera/CameraModule.h"

#include <atomic>

namespace {

const CameraTable* cameras() {
    const auto* t =
        static_cast<const CameraTable*>(EngineModule::table(QStringLiteral("camera"), CameraTable::kVersion));
    static std::atomic<bool> told{false};
    if (!t && !told.exchange(true))
        qInfo("No camera is opened: %s", qPrintable(EngineModule::failure(QStringLiteral("camera"))));
    return t;
}

// Opens nothing: a source without the module has no camera to start.
class NoFrames : public FrameSource {
public:
    bool start(std::function<void(CameraFrameRef)>) override { return false; }
    void stop() override {}
};

} // namespace

std::unique_ptr<FrameSource> FrameSource::camera() {
    const CameraTable* t = cameras();
    return t ? t->frames() : std::make_unique<NoFrames>();
}

std::unique_ptr<LiveCamera> LiveCamera::open(QObject* context, std::function<void()> changed) {
    const CameraTable* t = cameras();
    return t ? t->live(context, std::move(changed)) : nullptr;
}
