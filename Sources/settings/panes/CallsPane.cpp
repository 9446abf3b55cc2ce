#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::callsSections() {
    return {};
}
