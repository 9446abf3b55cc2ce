#pragma once

#include "diagnostics/Checks.h"

// The checks of the blocks that need only core and platform, in run order within the block.
namespace Checks {
// Forecast times, Spaces, displays, photos, knocks, watermark.
QList<Check> environmentChecks();
} // namespace Checks
