#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::tabsSections() {
    return {};
}
