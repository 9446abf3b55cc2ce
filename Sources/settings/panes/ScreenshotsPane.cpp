#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::screenshotsSections() {
    return {};
}
