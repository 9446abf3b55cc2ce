#pragma once

#include <QtGlobal>

// The gate in front of everything that reads other programs' windows or posts input, and the
// synthetic key press behind it. Here the grant is X11 with XInput and XTest: there is no list of
// trusted programs to be put on, so nothing ever prompts.
namespace InputGate {

// True when input control is available; otherwise closes the panel, flashes the HUD whose click
// opens the repair dialog, and returns false.
bool requireAccessibility();
// One key press of a virtual key code with exactly these modifier flags, after the gate.
void post(quint16 keyCode, quint32 flags);
// The repair dialog for a missing grant.
void fixAccessibility();

// True once a failed gate has asked in this run; a reset through the repair dialog clears it.
bool askedForAccessibility();

} // namespace InputGate
