#pragma once

#include "widgets/AgendaFeed.h"
#include "widgets/Feeds.h"

class Agenda;
class QWidget;
class Countdown;

// The batteries, system, timer, weather, sun, calendar, month and reminders views over the shared models.
void registerDesktopWidgets();
// The timer widget's feed over a countdown.
TimerFeed countdownFeed(Countdown& countdown);
// The calendar, month and reminders widgets' feed over a calendar model.
AgendaFeed agendaFeed(Agenda& agenda);
// The month view over the shared calendar model, as the calendar status item's popup shows it.
QWidget* monthView(QWidget* parent);
