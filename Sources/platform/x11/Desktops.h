#pragma once

#include <QtGlobal>
#include <optional>

// The window manager's desktops (EWMH _NET_CURRENT_DESKTOP and _NET_NUMBER_OF_DESKTOPS).
namespace Desktops {

// Asks the window manager to show the desktop `delta` places from the current one. At either end
// nothing happens, as the system's own previous/next shortcuts do not wrap around. False when
// there is no X11, no EWMH window manager or no desktop in that direction.
bool step(int delta);

// The desktops as the window manager reports them. EWMH desktops are global: every display shows
// the same one.
struct State {
    quint32 count = 0;
    quint32 current = 0;     // 0-based
    bool fullScreen = false; // the active window covers its screen
};
// None without X11 or without an EWMH window manager.
std::optional<State> state();

} // namespace Desktops
