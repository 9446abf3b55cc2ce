#pragma once

#include <QString>

// The "--face-probe" mode: runs the camera for a while and reports per-frame face measurements.
namespace FaceProbe {
// Always returns a text.
QString run(double seconds);
} // namespace FaceProbe
