/*
 * Creates the shared instance on first use; sync() and update() do nothing.
 */
#include "productivity/CalendarMenu.h"

CalendarMenu& CalendarMenu::shared() {
    static CalendarMenu* instance = new CalendarMenu;
    return *instance;
}

void CalendarMenu::sync() {}

void CalendarMenu::update() {}
