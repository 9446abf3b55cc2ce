#pragma once

// The window manager's desktops (EWMH _NET_CURRENT_DESKTOP and _NET_NUMBER_OF_DESKTOPS).
namespace Desktops {

// Asks the window manager to show the desktop `delta` places from the current one. At either end
// nothing happens, as the system's own previous/next shortcuts do not wrap around. False when
// there is no X11, no EWMH window manager or no desktop in that direction.
bool step(int delta);

} // namespace Desktops
