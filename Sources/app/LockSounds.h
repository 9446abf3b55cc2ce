#pragma once

class ScreenLock;

// A sound when the screen locks and when it unlocks, and a short "Unlocked" message.
namespace LockSounds {
// Follows the program's one screen-lock source.
void start();
// Follows that source (tests bring their own).
void follow(ScreenLock& lock);
void locked();
void unlocked();
} // namespace LockSounds
