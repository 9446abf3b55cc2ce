#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::generalSections() {
    return {};
}
