#include "trackers/ActivityTracker.h"

ActivityTracker& ActivityTracker::shared() {
    static ActivityTracker* instance = new ActivityTracker;
    return *instance;
}

void ActivityTracker::sync() {}

void ActivityTracker::tick() {}

// Nothing counted, and an empty write would replace counters kept from before.
void ActivityTracker::save() {}
