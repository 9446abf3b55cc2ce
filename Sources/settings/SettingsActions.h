#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the settings window dispatches on: the titles of the table's button rows (a row's title,
// never its button label, picks the action) and the ids of its live rows.
const QStringList& settingsButtonTitles();
const QStringList& settingsDynamicIDs();

// What each settings button does, keyed by the exact title of its row. The composition root
// registers the actions of built features; any other title says it is still to come.
namespace SettingsActions {

// The action gets the id of the pane that shows the button (only "Preview" looks at it).
using Action = std::function<void(const QString& pane)>;

// Replaces any action the title had.
void add(const QString& title, Action action);
void remove(const QString& title);
bool contains(const QString& title);

// Runs the title's action (exact, case-sensitive match), else shows the "coming" HUD.
void run(const QString& title, const QString& pane);

// "<title> — coming in a later round".
QString comingText(const QString& title);

// Opens a link: a system settings link in the desktop's own panel, anything else in its handler.
void open(const QString& link);

} // namespace SettingsActions
