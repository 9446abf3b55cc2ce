#pragma once

#include <cstdint>

class QWidget;

// Bringing one of our own windows to the front with the keyboard, as the answer to something the
// user just did. Window managers with focus-stealing prevention (openbox, KWin) refuse a request
// whose time is older than the user's last action elsewhere, and the time Qt would send is that of
// the last event Qt itself saw: a global hot key never reaches Qt. So the request carries the server
// time of the latest key or button press this program received, Qt's or a hot key's.
namespace WindowActivation {

// Starts following the key and button presses this program receives (once; later calls do nothing).
void watch();
// Notes the time of a press this program took without Qt seeing it. Older times than the latest
// are ignored (the server's clock wraps after 49 days, so "older" is modular).
void noteUserTime(uint32_t time);
// The latest noted time; 0 before any.
uint32_t userTime();
// Whether `a` is later than `b` on the server's wrapping clock.
bool later(uint32_t a, uint32_t b);

// Shows and raises the top-level `window` and asks for the keyboard for it: its _NET_WM_USER_TIME
// and a _NET_ACTIVE_WINDOW request as the application, both with userTime(). Without X11, or before
// any press was seen, Qt's own activation.
void activate(QWidget* window);

} // namespace WindowActivation
