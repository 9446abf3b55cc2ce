#include "media/AppVolumes.h"

AppVolumes& AppVolumes::shared() {
    static AppVolumes* instance = new AppVolumes;
    return *instance;
}

void AppVolumes::stopAll() {}
