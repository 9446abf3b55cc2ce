#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::pointerSections() {
    return {};
}
