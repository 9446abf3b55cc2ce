#include "media/FocusSounds.h"

FocusSounds& FocusSounds::shared() {
    static FocusSounds* instance = new FocusSounds;
    return *instance;
}

void FocusSounds::tick() {}
