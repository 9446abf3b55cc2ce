#pragma once

#include "platform/base/PermissionProbe.h"

#include <QString>

// The gate in front of everything that reads other programs' windows or posts input, and the
// synthetic key press behind it. Here the grant is X11 with XInput and XTest: there is no list of
// trusted programs to be put on, so nothing ever prompts and nothing can be reset.
namespace InputGate {

// True when input control is available; otherwise closes the panel, flashes the HUD naming what
// is missing, whose click opens the explanation, and returns false.
bool requireAccessibility();
// One key press of a virtual key code with exactly these modifier flags, after the gate.
void post(quint16 keyCode, quint32 flags);
// The dialog that says what is missing (an X11 session, or XTEST or XInput 2 on the X server) and
// what the user can do about it.
void fixAccessibility();

// True once a failed gate has asked in this run.
bool askedForAccessibility();

// The gate's HUD text for what is missing; empty with nothing missing.
QString hudText(PermissionProbe::InputGap gap);
struct Explanation {
    QString title;
    QString text;
};
// The dialog's title and text for what is missing under this Qt platform.
Explanation explain(PermissionProbe::InputGap gap, const QString& qtPlatform);

} // namespace InputGate
