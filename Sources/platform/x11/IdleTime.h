#pragma once

#include <optional>

// How long the user has left keyboard and pointer alone, as the X server's screen-saver extension
// counts it (every input device, every program). None without X11 or the extension.
namespace IdleTime {
std::optional<double> seconds();
} // namespace IdleTime
