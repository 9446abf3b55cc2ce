#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::knockSections() {
    return {};
}
