#pragma once

class QWidget;

// Leaving a window out of other programs' screen captures and screen sharing. X11 has no such
// facility: any client can read any window's pixels, so this is unavailable and never claims to
// have hidden anything.
namespace CaptureExclusion {
bool available();
// Asks for the window to be left out of captures (or shown in them again). False when that could
// not be done; showing a window, the X11 default, always succeeds.
bool apply(QWidget* window, bool excluded);
} // namespace CaptureExclusion
