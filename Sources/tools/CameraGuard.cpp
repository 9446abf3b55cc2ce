#include "tools/CameraGuard.h"

#include "core/NotchModel.h"
#include "platform/Defaults.h"

CameraGuard& CameraGuard::shared() {
    static CameraGuard* instance = new CameraGuard;
    return *instance;
}

void CameraGuard::poll() {}

void CameraGuard::toggleArmed() {
    Defaults& d = Defaults::shared();
    const bool armed = !d.boolValue("cameraGuard");
    d.set("cameraGuard", armed);
    NotchModel::shared().flash(
        armed ? HUD::message("video.slash.fill", "Camera Guard armed", NamedColors::color(NamedColor::Red))
              : HUD::message("video.fill", "Camera Guard off", Qt::white),
        1.5);
}
