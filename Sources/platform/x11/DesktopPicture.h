#pragma once

#include <QString>

#include <optional>

// The picture a display's desktop shows. X11 has no one owner of the desktop's background (each
// desktop environment keeps its own), so this reports none and sets nothing.
namespace DesktopPicture {

// The file the display's desktop shows; none when it cannot be known.
std::optional<QString> current(const QString& display);
// Makes the display's desktop show the file; false when it cannot.
bool set(const QString& display, const QString& path);

} // namespace DesktopPicture
