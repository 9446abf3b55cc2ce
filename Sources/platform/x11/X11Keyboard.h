#pragma once

#include <QtGlobal>

#include <array>

// The keyboard side of the X server on Qt's connection (X11::connection()). Without X11 every
// answer is "no", 0 or the default.
namespace X11Keyboard {

bool hasXTest();
// XInput at version 2 or later.
bool hasXInput2();

// The first keycode that carries the keysym in the current keyboard mapping, 0 for none.
quint8 keycodeFor(quint32 keysym);
// The unshifted keysym of every keycode in the current keyboard mapping, 0 where there is none.
std::array<quint32, 256> keysyms();

// The modifier bit that Num Lock sets in key states; Mod2 when the mapping does not say.
quint16 numLockMask();

} // namespace X11Keyboard
