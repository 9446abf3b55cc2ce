#pragma once

#include "widgets/Feeds.h"

class Countdown;

// The batteries, system, timer and weather views over the shared models.
void registerDesktopWidgets();
// The timer widget's feed over a countdown.
TimerFeed countdownFeed(Countdown& countdown);
