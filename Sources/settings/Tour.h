#pragma once

// The first-run feature tour, remembered in "tour.seen". Not built yet: start says so on the island.
class Tour {
public:
    // Starts the tour shortly after launch unless it was seen.
    static void startIfFirstLaunch();
    // Shows the tour at its first stop, or brings a running tour to the front.
    static void start();
};
