#pragma once

#include "diagnostics/Checks.h"

// The checks of the blocks that need only core and platform, in run order within the block.
namespace Checks {
// Calculator, lyrics, shortcuts, home grid, links, prices, terminal, calls.
QList<Check> parserChecks();
// HUD text width, lyric fill, charging pill, drain warning.
QList<Check> islandTextChecks();
// Forecast times, Spaces, displays, photos, knocks, watermark.
QList<Check> environmentChecks();
} // namespace Checks
