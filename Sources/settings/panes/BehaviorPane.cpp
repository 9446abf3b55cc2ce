#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::behaviorSections() {
    return {};
}

const QList<Row>& behaviorShortcutRows() {
    static const QList<Row> rows;
    return rows;
}
