#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::permissionsSections() {
    return {};
}
