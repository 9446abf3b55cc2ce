#pragma once

// The global key watcher behind the keystroke HUD, typing sounds and activity counting. Not
// connected yet.
namespace KeyWatcher {
// Runs while "hud.keystroke", "typingSounds.enabled" or "activity.enabled" is on.
void sync();
} // namespace KeyWatcher
