#pragma once

#include <QString>

// The desktop's file manager.
namespace FileManager {
// Shows the file selected in its folder (org.freedesktop.FileManager1); where no file manager
// offers that, opens the folder. Returns at once.
void reveal(const QString& path);
// Opens a folder in the file manager. False when nothing could take it.
bool openFolder(const QString& path);
} // namespace FileManager
