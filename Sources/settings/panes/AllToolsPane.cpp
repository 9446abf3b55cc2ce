#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::allToolsSections() {
    return {};
}
