#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::clipboardSections() {
    return {};
}
