#pragma once

#include <QStringList>

// What the settings window dispatches on: the titles of the table's button rows (a row's title,
// never its button label, picks the action) and the ids of its live rows.
const QStringList& settingsButtonTitles();
const QStringList& settingsDynamicIDs();

namespace SettingsActions {
// Opens a link: a system settings link in the desktop's own settings panel (or, where the desktop
// has none for it, a short island message saying so), anything else with the desktop's handler
// for its scheme. Text that is not a valid URL opens nothing.
void open(const QString& url);
} // namespace SettingsActions
