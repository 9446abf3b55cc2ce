#pragma once

// Hides the pointer on the whole X screen, whichever program's window it is over (XFixes). The
// server shows it again by itself when this program disconnects, so a crash never leaves the
// desktop without a pointer. Elsewhere nothing happens and `available` is false.
namespace CursorVisibility {

bool available();
// Each call is one request; hiding twice needs showing twice on the server, so callers keep
// their own state and call each at most once per change.
void hide();
void show();

} // namespace CursorVisibility
