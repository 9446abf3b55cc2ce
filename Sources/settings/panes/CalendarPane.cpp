#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::calendarSections() {
    return {};
}
