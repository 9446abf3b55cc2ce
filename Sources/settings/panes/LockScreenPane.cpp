#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::lockScreenSections() {
    return {};
}
