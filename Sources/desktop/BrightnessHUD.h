#pragma once

// Shows the display brightness on the island when it changes. Brightness is not read yet.
namespace BrightnessHUD {
// Runs the brightness watcher while "hud.brightness" is on and brightness can be read.
void sync();
} // namespace BrightnessHUD
