#include "tools/CameraGuard.h"

CameraGuard& CameraGuard::shared() {
    static CameraGuard* instance = new CameraGuard;
    return *instance;
}

void CameraGuard::poll() {}
