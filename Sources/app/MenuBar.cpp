/*
 * Keeps the tray icons in step with the settings. wanted turns the switches into a list, and sync
 * compares it by id with the icons that exist, deleting the surplus and creating what is missing.
 * The two make functions return null without a tray, so their callers have to check.
 */
#include "app/MenuBar.h"

#include "app/MenuBarItem.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QSystemTrayIcon>

namespace {
// The table owns its items through plain pointers, so whoever removes an entry must also delete
// the item.
QHash<QString, MenuBarItem*>& all() {
    static QHash<QString, MenuBarItem*> items;
    return items;
}
} // namespace

namespace MenuBar {

QList<Wanted> wanted() {
    const auto& d = Defaults::shared();
    QList<Wanted> result;
    for (const CatalogItem& item : menuBarItems())
        if (d.boolValue("menubar." + item.id)) result << Wanted{item.id, item.icon, item.title};
    if (d.boolValue("menubar.caffeine")) result << Wanted{"caffeine", "cup.and.saucer", "Caffeine"};
    return result;
}

void sync() {
    const QList<Wanted> want = wanted();
    auto& items = all();
    // Removal comes before the tray check, so icons switched off go even when the tray has
    // vanished.
    for (auto it = items.begin(); it != items.end();) {
        const bool keep = std::any_of(want.begin(), want.end(), [&](const Wanted& w) { return w.id == it.key(); });
        if (keep) {
            ++it;
        } else {
            delete it.value();
            it = items.erase(it);
        }
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        static bool said = false;
        // The flag is only set once an icon is wanted, so a call with nothing to show does not use
        // up the message.
        if (!want.isEmpty() && !std::exchange(said, true))
            qInfo("No system tray on this desktop: the menu-bar items are not shown.");
        return;
    }
    // Inserting over an existing id would replace the pointer and leak the old icon.
    for (const Wanted& w : want)
        if (!items.contains(w.id)) items.insert(w.id, new MenuBarItem(w.id, w.icon, w.title));
}

const QHash<QString, MenuBarItem*>& items() { return all(); }

std::unique_ptr<BatteryMenu::Item> makeBatteryItem() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
    return std::make_unique<TrayMenuItem>();
}

std::unique_ptr<CalendarMenu::Item> makeCalendarItem() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
    return std::make_unique<TrayLabelItem>();
}

} // namespace MenuBar
