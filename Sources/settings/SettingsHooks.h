#pragma once

#include <functional>

// What the settings window and its tour ask of the rest of the program, lent by the composition root
// so settings/ names no feature: the global shortcuts, the notch panel, the window-snapping zones and
// the launcher wheel. Unset hooks do nothing.
namespace SettingsHooks {

struct Hooks {
    // Lets go of every global shortcut and grabs every stored one again.
    std::function<void()> reloadHotKeys;
    // Lets go of every global shortcut until the next reload: while a recorder listens, the
    // combination being typed must reach it and not the grab.
    std::function<void()> releaseHotKeys;
    // Moves the notch panel to the display "showOn" chooses.
    std::function<void()> placeNotch;
    // Shows or hides the window-snapping zones.
    std::function<void(bool shown)> snapZones;
    // Opens the launcher wheel.
    std::function<void()> showWheel;
};

void install(Hooks hooks);
const Hooks& current();

void reloadHotKeys();
void releaseHotKeys();
void placeNotch();
void snapZones(bool shown);
void showWheel();

// Whether token fields may read their secret. Off unless the program runs for the user: the
// diagnostic runs draw token fields empty and never reach the keyring.
void setSecretsReadable(bool readable);
bool secretsReadable();

} // namespace SettingsHooks
