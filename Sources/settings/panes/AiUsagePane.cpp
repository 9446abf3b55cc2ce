#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::aiUsageSections() {
    return {};
}
