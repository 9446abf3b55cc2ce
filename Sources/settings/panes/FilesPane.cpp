#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::filesSections() {
    return {};
}
