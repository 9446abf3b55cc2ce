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
// (symbolic links followed, and the target must still be in the folder), owned by this user and
// writable by nobody else. None otherwise.
std::optional<QString> resolve(const QString& folder, const QString& name);
// The names in the folder that resolve, sorted by name. Reads the folder: call it off the main thread.
QStringList list(const QString& folder);

// What a script left in its output file.
struct Output {
    bool ran = false;      // it started and exited with status 0 within the time
    bool timedOut = false; // stopped at the time limit
    QString text;          // the file as UTF-8 (invalid bytes replaced), untrimmed; empty when none
};
// Runs the script of that name with the path of an output file in a fresh private folder (0700,
// under $XDG_RUNTIME_DIR when set), given as "--output-path PATH" and in LUMBRA_OUTPUT_PATH, then
// reads the file and removes the folder. Blocking: call it off the main thread.
Output runForOutput(const QString& folder, const QString& name, int timeoutMs);

} // namespace ShortcutScripts
