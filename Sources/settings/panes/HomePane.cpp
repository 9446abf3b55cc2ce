#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::homeSections() {
    return {};
}
