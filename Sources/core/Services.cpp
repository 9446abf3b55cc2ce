#include "core/Services.h"

// The polling plan and the settings hub are connected by the service-hub work; until then the
// launch sequence calls these at their places and nothing is polled.
void Services::start() {}

void Services::tick() {}

void Services::settingsChanged() {}
