#pragma once

#include <optional>

// Turning the displays off at once: DPMS "force off" on the X server, as a display-sleep key does.
// Without X11 or the DPMS extension it is unavailable.
namespace DisplayPower {

bool available();
// Switches DPMS on when it is off (a forced level needs it) and forces the displays off. False when
// that could not be done.
bool sleepNow();
// Whether the X server's DPMS level is "off"; none without DPMS.
std::optional<bool> displaysOff();

} // namespace DisplayPower
