#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class Defaults;

// The global key watcher behind the keystroke HUD, typing sounds and activity counting: it runs
// while "hud.keystroke", "typingSounds.enabled" or "activity.enabled" is on. X11 has no secure
// keyboard entry, so the screen lock stands in for it: while locked nothing is counted, played or
// shown (password fields elsewhere are not known; with "Shortcuts Only" off their keys show).
namespace KeyWatcher {

// Starts or stops the watcher per the three settings.
void sync();
bool running();

// Where a counted key press goes (the activity tracker); set by the composition root.
void setCounter(std::function<void()> counter);

// What one press reaches; the system's parts by default, recorders in tests.
struct Sinks {
    std::function<bool()> secure;            // keys are being typed where nobody may see them
    std::function<void()> count;             // one keystroke for today
    std::function<void(quint16)> click;      // the typing sound of a key code
    std::function<void(const QString&)> hud; // the keystroke HUD's text
};
Sinks systemSinks();

// The work for one key press (the program's key code, its modifier flags, whether it repeats).
void handle(quint16 code, quint32 flags, bool repeat, const Defaults& defaults, const Sinks& sinks);

// The message when the watcher cannot run.
QString unavailableText();

} // namespace KeyWatcher
