#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::stocksSections() {
    return {};
}
