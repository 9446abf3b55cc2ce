#pragma once

#include <QStringList>

// What the settings window dispatches on: the titles of the table's button rows (a row's title,
// never its button label, picks the action) and the ids of its live rows.
const QStringList& settingsButtonTitles();
const QStringList& settingsDynamicIDs();
