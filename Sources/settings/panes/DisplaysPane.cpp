#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::displaysSections() {
    return {};
}
