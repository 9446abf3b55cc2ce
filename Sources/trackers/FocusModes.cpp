#include "trackers/FocusModes.h"

FocusModes& FocusModes::shared() {
    static FocusModes* instance = new FocusModes;
    return *instance;
}

void FocusModes::start() {}
