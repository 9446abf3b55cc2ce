#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The user's Shortcuts on Linux: executable files in one folder, named by their file names. A name
// is only ever a plain file name inside that folder; anything that could reach outside it is
// refused before the file system is asked.
namespace ShortcutScripts {

// "$XDG_CONFIG_HOME/Lumbra/Shortcuts" ("~/.config" when unset), made 0700 when missing.
QString folder();

// One path component, no "/" or NUL, not starting with ".".
bool plainName(const QString& name);
// The script a name runs: the real path of an executable regular file directly inside the folder
// (symbolic links followed, and the target must still be in the folder). None otherwise.
std::optional<QString> resolve(const QString& folder, const QString& name);
// The names in the folder that resolve, sorted by name. Reads the folder: call it off the main thread.
QStringList list(const QString& folder);

} // namespace ShortcutScripts
