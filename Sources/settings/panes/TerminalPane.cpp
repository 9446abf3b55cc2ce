#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::terminalSections() {
    return {};
}
