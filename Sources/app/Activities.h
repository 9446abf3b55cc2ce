#pragma once

class IslandActivities;

// Lends the island every feature's pill face, overlay and tab refresh, in the order they win.
void registerIslandActivities(IslandActivities& activities);
