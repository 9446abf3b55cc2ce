#include "desktop/PointerFX.h"

PointerFX& PointerFX::shared() {
    static PointerFX* instance = new PointerFX;
    return *instance;
}

void PointerFX::sync() {}

void PointerFX::tearDown() {}
