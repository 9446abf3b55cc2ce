#include "settings/Tour.h"

// Nothing to show yet, so "tour.seen" is left alone: the real tour still runs on its first launch.
void Tour::startIfFirstLaunch() {}

void Tour::start() {}
