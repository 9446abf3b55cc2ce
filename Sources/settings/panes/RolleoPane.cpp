#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::rolleoSections() {
    return {};
}
