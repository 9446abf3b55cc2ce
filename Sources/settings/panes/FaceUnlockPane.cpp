#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::faceUnlockSections() {
    return {};
}
