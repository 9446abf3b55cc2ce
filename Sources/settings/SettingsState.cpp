/*
 * Holds the id of the shown pane and announces its changes.
 */
#include "settings/SettingsState.h"

SettingsState& SettingsState::shared() {
    static SettingsState* instance = new SettingsState;
    return *instance;
}

SettingsState::SettingsState(QObject* parent) : QObject(parent) {}

void SettingsState::setPane(const QString& pane) {
    if (pane == m_pane) return;
    // Stored before the signal, because SettingsView reads pane() while handling it.
    m_pane = pane;
    emit paneChanged(m_pane);
}
