#pragma once

#include <QList>
#include <QtGlobal>

class QWidget;

// Keyboard cleaning: every key is swallowed for up to 60 s so the keyboard can be wiped, optionally
// with every screen blacked out. Escape, the time-out or the session locking ends it (a screen
// locker needs the keyboard). Main thread only.
namespace KeyboardCleaner {

constexpr double kSeconds = 60;

// Does nothing while the mode runs.
void start(bool screen);
// Ends the mode with its closing message; nothing when it is not running.
void stop();
bool running();
// The black windows of the running mode, one per screen in screen order.
QList<QWidget*> blackout();
// Whether a key press, as the keyboard grab reports it (its keysym), ends the mode: the key whose
// code is Escape's.
bool finishes(quint32 keysym);

} // namespace KeyboardCleaner
