#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::timerSections() {
    return {};
}
