#pragma once

// The overlay of cards shown above the lock screen. Screen locking is not followed yet.
namespace LockScreen {
// Follows locking and unlocking; shows the overlay at once when the screen is already locked.
void start();
} // namespace LockScreen
