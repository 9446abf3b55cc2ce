#include "monitors/Battery.h"

Battery& Battery::shared() {
    static Battery* instance = new Battery;
    return *instance;
}

void Battery::announce(Reading, Reading) {}

void Battery::poll() {}

// No reading to record; an empty sample would spoil the history.
void Battery::recordSample() {}
