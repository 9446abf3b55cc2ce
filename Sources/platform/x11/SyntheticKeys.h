#pragma once

#include <QtGlobal>

// One synthetic key press through XTest, as if typed on the keyboard.
namespace SyntheticKeys {

// Qt's X connection is there and the server has XTest.
bool available();

// Presses and releases the key of a virtual key code with exactly these modifier flags down.
// Modifiers the user still holds (the rest of a shortcut that triggered this) and that are not asked
// for are lifted first, and so is the key itself when it is still down; they are not pressed again afterwards, since a
// key released meanwhile would then stay down. Command posts as Control: editing keys such as ⌘V are Ctrl keys here.
// Returns false, having sent nothing, without X11, XTest or a keycode for the key.
bool post(quint16 keyCode, quint32 flags);

// Turns the mouse wheel under the pointer by whole clicks through XTest: positive clicks scroll
// towards the end of the content (button 5), negative ones back (button 4). X11 has no finer
// steps. False, having sent nothing, without X11 or XTest.
bool scroll(int clicks);

// Takes posted keys in place of XTest (tests).
class Poster {
public:
    virtual ~Poster() = default;
    virtual bool post(quint16 keyCode, quint32 flags) = 0;
};
// Installs a poster (not owned); nullptr puts XTest back.
void install(Poster* poster);

} // namespace SyntheticKeys
