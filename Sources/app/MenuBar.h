#pragma once

#include "calendar/CalendarMenu.h"
#include "monitors/BatteryMenu.h"

#include <QHash>
#include <QList>
#include <QString>

class MenuBarItem;

// The status icons in the desktop's tray, one per "menubar." switch that is on, plus the
// keep-awake item ("menubar.caffeine").
namespace MenuBar {
struct Wanted {
    QString id;
    QString icon;
    QString title;
    bool operator==(const Wanted&) const = default;
};
// What the switches ask for now: catalogue order, then the keep-awake item.
QList<Wanted> wanted();
// Adds and removes icons to match; icons that stay are left alone so they keep their places.
// Without a system tray nothing is created (said once in the log).
void sync();
const QHash<QString, MenuBarItem*>& items();
// A tray icon for the battery status item, with a menu that also opens on a left click; none
// while the desktop has no tray.
std::unique_ptr<BatteryMenu::Item> makeBatteryItem();
// A tray icon for the calendar status item; none while the desktop has no tray.
std::unique_ptr<CalendarMenu::Item> makeCalendarItem();
} // namespace MenuBar
