#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::caffeineSections() {
    return {};
}
