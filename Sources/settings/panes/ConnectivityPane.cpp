#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::connectivitySections() {
    return {};
}
