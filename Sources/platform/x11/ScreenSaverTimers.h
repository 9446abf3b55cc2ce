#pragma once

// The X server's own blanking timers, held back while a keep-awake is on where no desktop service
// takes the request. The screen-saver extension's suspend stops the saver and the DPMS timer
// together and ends by itself when our connection closes, so a crash never leaves them off. Only
// on a server without it is DPMS switched off instead, and switched on again at the release.
namespace ScreenSaverTimers {

// Whether the X server offers either way; false without X11.
bool available();
// Holds the timers back; false when the server refused. One hold at a time.
bool suspend();
// Lets the timers run again; nothing when not held.
void resume();
// Whether a hold is in place.
bool suspended();

} // namespace ScreenSaverTimers
