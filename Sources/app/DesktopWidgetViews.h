#pragma once

#include "widgets/ActivityWidgets.h"
#include "widgets/AgendaFeed.h"
#include "widgets/Feeds.h"
#include "widgets/NotesWidget.h"
#include "widgets/NowPlayingWidget.h"
#include "widgets/StocksWidget.h"

class Agenda;
class QWidget;
class ActivityTracker;
class Countdown;
class Notes;
class NowPlaying;
class Stocks;

// The batteries, system, timer, weather, sun, calendar, month and reminders views over the shared models.
void registerDesktopWidgets();
// The timer widget's feed over a countdown.
TimerFeed countdownFeed(Countdown& countdown);
// The calendar, month and reminders widgets' feed over a calendar model.
AgendaFeed agendaFeed(Agenda& agenda);
// The month view over the shared calendar model, as the calendar status item's popup shows it.
QWidget* monthView(QWidget* parent);
// The now-playing, note, stocks, screen-time and activity views' feeds over their models.
NowPlayingFeed nowPlayingFeed(NowPlaying& np);
NoteFeed noteFeed(Notes& notes);
StocksFeed stocksFeed(Stocks& stocks);
ScreenTimeFeed screenTimeFeed(ActivityTracker& tracker);
ActivityFeed activityFeed(ActivityTracker& tracker, Countdown& countdown);
