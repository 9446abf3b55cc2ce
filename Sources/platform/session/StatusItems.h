#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// Other programs' tray icons: the StatusNotifierItems a tray host (the watcher) has registered on
// the session bus. Listing blocks on every item in turn (at most the time-out per call): run it
// off the main thread. A press is one call that is not waited for.
namespace StatusItems {

inline constexpr auto kWatcher = "org.kde.StatusNotifierWatcher";
inline constexpr int kTimeoutMs = 250;

struct Item {
    QString service; // the bus name that serves the item
    QString path;    // its object path
    QString id;
    QString title;                       // the Title property; empty when unset
    std::optional<QString> toolTipTitle; // the ToolTip's title, when that property reads
    QString iconName;                    // IconName: a theme icon name; may be empty
    QImage iconPixmap;                   // the largest picture of IconPixmap; null when none
    qint64 pid = 0;                      // the serving process, 0 when the bus does not say
};

struct Listing {
    bool host = false; // a watcher owns its name
    QList<Item> items; // in the watcher's order
};

// The items the watcher lists, read one by one; an item that does not answer within the time-out,
// or whose process is ownPid, is left out.
Listing list(const QDBusConnection& bus, qint64 ownPid, int timeoutMs = kTimeoutMs);
Listing list();

// The title shown for an item: Title when not empty; else the tool tip's title when it read,
// even an empty one; else the owning application's name; else empty.
QString shownTitle(const Item& item, const std::optional<QString>& appName);

// "service/path", or a bare service at /StatusNotifierItem, as watchers list them.
std::pair<QString, QString> address(const QString& registered);

// Asks the item to do its primary action (Activate at 0, 0); false when the call could not be sent.
bool activate(const Item& item, const QDBusConnection& bus);
bool activate(const Item& item);

} // namespace StatusItems
