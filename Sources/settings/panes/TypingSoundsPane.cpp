#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::typingSoundsSections() {
    return {};
}
