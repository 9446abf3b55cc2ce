#pragma once

#include "widgets/ActivityWidgets.h"
#include "widgets/Feeds.h"
#include "widgets/NotesWidget.h"
#include "widgets/NowPlayingWidget.h"
#include "widgets/StocksWidget.h"

class ActivityTracker;
class Countdown;
class Notes;
class NowPlaying;
class Stocks;

// The batteries, system, timer and weather views over the shared models.
void registerDesktopWidgets();
// The timer widget's feed over a countdown.
TimerFeed countdownFeed(Countdown& countdown);
// The now-playing, note, stocks, screen-time and activity views' feeds over their models.
NowPlayingFeed nowPlayingFeed(NowPlaying& np);
NoteFeed noteFeed(Notes& notes);
StocksFeed stocksFeed(Stocks& stocks);
ScreenTimeFeed screenTimeFeed(ActivityTracker& tracker);
ActivityFeed activityFeed(ActivityTracker& tracker, Countdown& countdown);
