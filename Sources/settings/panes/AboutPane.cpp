#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::aboutSections() {
    return {};
}
