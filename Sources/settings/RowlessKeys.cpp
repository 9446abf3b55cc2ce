#include "settings/RowlessKeys.h"

namespace {

QStringList prefixed(const QString& prefix, const QStringList& ids) {
    QStringList keys;
    for (const QString& id : ids) keys << prefix + id;
    return keys;
}

} // namespace

const QStringList& rowlessKeys() {
    static const QStringList keys = [] {
        QStringList k = {
            // Launch and the one-second tick.
            "faceUnlockOnly",
            "tour.seen",
            // The settings window's frame, "x,y,width,height".
            "frame.ZorbelSettings",
            // The tab list and the header; the Tabs pane edits the order through a live row.
            "tabs.order",
            "tabs.pinRevision",
            "header.pinnedApps",
            // All Tools tiles show these switches, which no row edits.
            "pointer.enabled",
            "breaks.enabled",
            // Home cards and desktop widgets.
            "worldClock.zones",
            "links.saved",
            "emoji.recents",
            "home.shortcuts",
            "widget.photoPath",
            // What the tabs without a pane of their own keep between launches.
            "notes.scratch",
            "todo.items",
            "calc.history",
            "launcher.apps",
            "translate.incoming",
            "shelf.items",
            "mixer.levels",
            "volumeBoost.level",
            // State of the features with panes of their own.
            "music.bookmarks",
            "lyrics.lrclibHost",
            "lyrics.netEaseHost",
            "calendar.hidden",
            "stocks.symbols",
            "stocks.alerts",
            "ai.limitWarned.session",
            "ai.limitWarned.weekly",
            "aiUsage.lastProviderTab",
            "timer.mascot",
            "pomodoro.log",
            "focus.blockedApps",
            "clipboard.ignored",
            "clipboard.pausedUntil",
            "snippets",
            "search.engines",
            "search.recents",
            "search.selected",
            "watermark.image",
            "rolleo.script",
            "faceUnlock.enabled",
            "faceUnlock.hasPassword",
            "faceUnlock.threshold",
            "battery.history",
            "net.days",
            // Hosts of the outside services behind the network and weather models.
            "net.echoHost",
            "weather.geocodingHost",
            "weather.forecastHost",
            "stocks.queryHost",
            "stocks.quotePage",
        };
        // The tab list and the global shortcuts read a key per tab; these tabs have no row for it.
        const QStringList withoutRows = {"timer",    "calendar",  "todo",          "search",   "translate", "emoji",
                                         "launcher", "shortcuts", "rolleo",        "terminal", "focus",     "mirror",
                                         "stocks",   "activity",  "notifications", "homeKit"};
        k << prefixed("fav.", withoutRows);
        k << prefixed("minimal.tab.", withoutRows + QStringList{"quickSettings"});
        k << prefixed("shortcut.tab.", withoutRows + QStringList{"allTools"});
        return k;
    }();
    return keys;
}

const QStringList& rowlessKeyPrefixes() {
    static const QStringList prefixes = {
        "usage.",              // + "yyyy-MM": a month's use counts
        "hideNotch.original.", // + display name: the wallpaper in place before the notch was hidden
        "focus.shortcut.",     // + focus mode: the Shortcut bound to that mode
    };
    return prefixes;
}
