/*
 * Passes Tab::Timer to PlaceholderTab and adds nothing to it.
 */
#include "productivity/TimerTab.h"

TimerTab::TimerTab(QWidget* parent) : PlaceholderTab(Tab::Timer, parent) {}
