#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::quickSearchSections() {
    return {};
}
