#pragma once

#include "diagnostics/Checks.h"

// The checks of each block, in run order within the block.
namespace Checks {
// Calculator, lyrics, shortcuts, home grid, links, prices, terminal, calls.
QList<Check> parserChecks();
// HUD text width, lyric fill, charging pill, drain warning.
QList<Check> islandTextChecks();
// Forecast times, Spaces, displays, photos, knocks, watermark.
QList<Check> environmentChecks();
// Usage limits, agent turns, the boost limiter, drain grouping and clipboard order.
QList<Check> usageLimitChecks();
// Usage statistics, energy and the statistics card's units.
QList<Check> usageChecks();
} // namespace Checks
