#pragma once

// Tiles the front application's focused window on the main screen. Other programs' windows cannot
// be moved yet, so nothing happens.
namespace WindowSnap {
enum class Zone { Left, Full, Right };

void snap(Zone zone);
} // namespace WindowSnap
