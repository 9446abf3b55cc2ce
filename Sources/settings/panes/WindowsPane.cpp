#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::windowsSections() {
    return {};
}
