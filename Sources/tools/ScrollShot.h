#pragma once

// A screenshot of a region taller than the screen, stitched while it scrolls. Not built yet.
namespace ScrollShot {
// Closes the island and lets the user pick the region.
void start();
} // namespace ScrollShot
