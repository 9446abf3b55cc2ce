#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::activitySections() {
    return {};
}
