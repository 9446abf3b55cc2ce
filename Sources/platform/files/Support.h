#pragma once

#include <QString>

// The program's own data folder, "${XDG_DATA_HOME:-$HOME/.local/share}/Zorbel", and its subfolders
// ("Clips", "Shelf", "Activity", "FaceUnlock", "Wallpaper"). Folders are private to the user (0700).
namespace Support {

// The support folder of a home folder. For the current user's home an absolute XDG_DATA_HOME is
// honoured; for any other home (a script writer, the self-test) the XDG default below it is used.
// Builds the path only; nothing is created.
QString root(const QString& homeFolder);

// The subfolder `name` of this user's support folder (the support folder itself for the empty
// name), created with missing parents on demand; each of our folders on the way is made 0700,
// also one that was there with wider bits. A folder that cannot be created is not an error
// here: the path is returned anyway and writes into it fail in the caller. No trailing slash.
QString dir(const QString& name);

} // namespace Support
