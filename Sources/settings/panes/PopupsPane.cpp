#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::popupsSections() {
    return {};
}
