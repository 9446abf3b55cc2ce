#pragma once

// Every window the program makes on the screen's default visual gets the screen's own colormap
// (see X11::useDefaultColormap): Qt makes one of its own for its windows, and tools that read the
// screen window by window (xwd and the screenshot tools built like it) then show a window that
// overlaps another of that colormap as a black square.
namespace ScreenColormap {

// Watches the application for native windows as they are made; once, on X11 only.
void watch();

} // namespace ScreenColormap
