#pragma once

#include "widgets/Feeds.h"

class Countdown;

// The batteries, system and timer views over the shared models.
void registerDesktopWidgets();
// The timer widget's feed over a countdown.
TimerFeed countdownFeed(Countdown& countdown);
