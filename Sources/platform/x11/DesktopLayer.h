#pragma once

#include <QWindow>

// The layer of desktop widgets: windows below every ordinary window, on every desktop, out of
// the taskbar and pager. Not the desktop window type, which window managers pin in place.
namespace DesktopLayer {
// Writes the utility type and the states before the window is mapped, or asks the window manager
// for the states once it is.
void prepare(WId window);
} // namespace DesktopLayer
