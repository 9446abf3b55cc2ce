#pragma once

#include <QRect>

// Tiles the active window on the screen that holds it: left half, all, or right half of that
// screen's visible frame.
namespace WindowSnap {
enum class Zone { Left, Full, Right };

void snap(Zone zone);
// The target frame in a visible frame.
QRect frame(Zone zone, const QRect& visible);
} // namespace WindowSnap
