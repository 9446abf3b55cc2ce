#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::appearanceSections() {
    return {};
}
