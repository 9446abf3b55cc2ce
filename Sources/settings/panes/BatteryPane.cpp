#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::batterySections() {
    return {};
}
