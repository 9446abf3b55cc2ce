#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::nowPlayingSections() {
    return {};
}
