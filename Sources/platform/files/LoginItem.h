#pragma once

#include <QString>

// Starting at login: an XDG autostart desktop entry, "$XDG_CONFIG_HOME/autostart/lumbra.desktop".
// Writing and removing touch the disk: call them off the main thread.
namespace LoginItem {
// Where the entry lives for this user.
QString entryPath();
// The entry's text for a program path; empty when the path cannot be written into an Exec line
// (not absolute, or holding control characters).
QString entryText(const QString& program);
// Writes the entry for the program (on) or removes it (off). True when the login item is now in
// the wanted state; removing an entry that is not there is a success.
bool apply(bool on, const QString& program);
} // namespace LoginItem
