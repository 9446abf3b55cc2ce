/*
 * Passes Tab::Reminders to PlaceholderTab and adds nothing to it.
 */
#include "productivity/RemindersTab.h"

RemindersTab::RemindersTab(QWidget* parent) : PlaceholderTab(Tab::Reminders, parent) {}
