/*
 * Passes Tab::Calendar to PlaceholderTab and adds nothing to it.
 */
#include "productivity/CalendarTab.h"

CalendarTab::CalendarTab(QWidget* parent) : PlaceholderTab(Tab::Calendar, parent) {}
