#pragma once

// Flashes the new desktop's name on the island when the desktop changes. Desktop changes are not
// followed yet.
namespace SpaceIsland {
void start();
} // namespace SpaceIsland
