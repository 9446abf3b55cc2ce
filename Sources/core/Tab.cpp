/*
 * Holds the fixed catalogue of panel tabs and works out from the settings which of them show, and
 * in what order. ordered() turns the stored order into the list of enabled tabs; header() narrows
 * that list by favourites and the minimal layout; setPinned() writes the flags that header()
 * reads. No result is cached, so a changed setting takes effect at the next call. The header pages
 * at the end follow the same pattern of a name table indexed by enumeration value.
 */
#include "core/Tab.h"

#include "platform/files/Defaults.h"

#include <QStringList>
#include <QUuid>

#include <array>

namespace {

// `raw` becomes part of setting keys ("tab.", "fav.", "minimal.tab.") and of the stored order, so
// changing its spelling cuts a tab off from the values already saved.
struct TabInfo {
    const char* raw;
    const char* title;
    const char* icon;
    NamedColor color;
};

// Indexed by the enumeration's value.
constexpr std::array<TabInfo, 28> kTabs{{
    {"home", "Home", "house.fill", NamedColor::Red},
    {"nowPlaying", "Now Playing", "music.note", NamedColor::Red},
    {"mixer", "Sound Mixer", "slider.horizontal.3", NamedColor::Gray},
    {"shelf", "Shelf", "shippingbox.fill", NamedColor::Blue},
    {"clipboard", "Clipboard", "list.clipboard.fill", NamedColor::Teal},
    {"calculator", "Calculator", "plus.forwardslash.minus", NamedColor::Gray},
    {"notes", "Notes", "square.and.pencil", NamedColor::Yellow},
    {"reminders", "Reminders", "checklist", NamedColor::Orange},
    {"aiUsage", "AI Usage", "sparkles", NamedColor::Teal},
    {"apps", "Apps & Updates", "shippingbox.circle.fill", NamedColor::Brown},
    {"timer", "Timer", "timer", NamedColor::Orange},
    {"calendar", "Calendar", "calendar", NamedColor::Red},
    {"todo", "To-Do", "checkmark.circle", NamedColor::Green},
    {"search", "Quick Search", "magnifyingglass", NamedColor::Blue},
    {"translate", "Translate", "character.bubble.fill", NamedColor::Teal},
    {"emoji", "Emoji", "face.smiling", NamedColor::Cyan},
    {"launcher", "Launcher", "square.grid.2x2.fill", NamedColor::Blue},
    {"shortcuts", "Shortcuts", "square.stack.3d.up.fill", NamedColor::Indigo},
    {"rolleo", "Rolleo", "text.bubble.fill", NamedColor::Purple},
    {"terminal", "Terminal", "apple.terminal.fill", NamedColor::Green},
    {"focus", "Focus", "moon.fill", NamedColor::Purple},
    {"mirror", "Mirror", "video.fill", NamedColor::Gray},
    {"stocks", "Stocks", "chart.xyaxis.line", NamedColor::Green},
    {"activity", "Activity", "figure.walk", NamedColor::Green},
    {"notifications", "Notifications", "bell.badge.fill", NamedColor::Red},
    {"homeKit", "Home Controls", "homekit", NamedColor::Orange},
    {"quickSettings", "Quick Settings", "gearshape.fill", NamedColor::Gray},
    {"allTools", "All Tools", "square.grid.2x2", NamedColor::Gray},
}};

// Indexes without a check, so the rows must stand in the order of the Tab enumeration. The array
// size is fixed: a row left out would not stop the build but leave a zeroed last entry with null
// texts.
const TabInfo& info(Tab tab) { return kTabs[size_t(tab)]; }

bool flag(const QString& key) { return Defaults::shared().boolValue(key); }

QList<Tab> currentOrder() { return Tabs::ordered(); }

} // namespace

namespace Tabs {

const QList<Tab>& allCases() {
    static const QList<Tab> all = [] {
        QList<Tab> out;
        for (size_t i = 0; i < kTabs.size(); ++i) out << Tab(i);
        return out;
    }();
    return all;
}

QString rawName(Tab tab) { return QString::fromLatin1(info(tab).raw); }

std::optional<Tab> fromRaw(const QString& raw) {
    for (size_t i = 0; i < kTabs.size(); ++i)
        if (raw == QLatin1String(kTabs[i].raw)) return Tab(i);
    return std::nullopt;
}

QString title(Tab tab) { return QString::fromUtf8(info(tab).title); }

QString icon(Tab tab) { return QString::fromLatin1(info(tab).icon); }

NamedColor color(Tab tab) { return info(tab).color; }

// Notifications shows for either of two switches, while shownByKey() names only the first. With
// "notifications.mirror" off and "calls.imessage" on, the tab is still enabled.
bool enabled(Tab tab) {
    switch (tab) {
    case Tab::Notifications: return flag("notifications.mirror") || flag("calls.imessage");
    case Tab::AllTools: return true;
    default: return flag(shownByKey(tab));
    }
}

// Tab::Mixer gives "tab.mixer". enabled() reads this key for every tab that has no case of its own
// there.
QString shownByKey(Tab tab) {
    switch (tab) {
    case Tab::Activity: return QStringLiteral("activity.enabled");
    case Tab::Notifications: return QStringLiteral("notifications.mirror");
    case Tab::AllTools: return {};
    default: return "tab." + rawName(tab);
    }
}

QString defaultOrderText() {
    return QStringLiteral(
        "home,nowPlaying,mixer,shelf,clipboard,calculator,notes,reminders,aiUsage,apps,quickSettings");
}

// Unknown names are dropped and spaces are not trimmed: "shelf,foo, home" yields Shelf first,
// while "foo" and " home" match nothing and Home comes later from the catalogue. A list that is
// passed but empty does not fall back to the stored order; it gives plain catalogue order.
QList<Tab> ordered(const std::optional<QString>& list) {
    const QString text = list ? *list : Defaults::shared().string("tabs.order").value_or(defaultOrderText());
    QList<Tab> tabs;
    for (const QString& piece : text.split(',', Qt::SkipEmptyParts))
        if (const auto tab = fromRaw(piece)) tabs << *tab;
    // Gives a place to tabs the list does not mention, so an enabled tab cannot vanish because the
    // stored order lacks it.
    for (Tab tab : allCases())
        if (tab != Tab::AllTools && !tabs.contains(tab)) tabs << tab;
    QList<Tab> out;
    for (Tab tab : tabs)
        if (tab != Tab::AllTools && enabled(tab)) out << tab;
    return out;
}

// A tab must pass both filters when both are on. With favourites on, only Home pinned and Notes
// open, the result is Home, Notes, All Tools.
QList<Tab> header(Tab current) {
    const bool favorites = flag("favorites.enabled");
    const bool minimal = flag("minimal.enabled");
    QList<Tab> out;
    for (Tab tab : currentOrder()) {
        if (favorites && !flag("fav." + rawName(tab))) continue;
        if (minimal && !flag("minimal.tab." + rawName(tab))) continue;
        out << tab;
    }
    // Puts back the open tab if a filter or its own switch removed it; All Tools is left out here
    // because the next step appends it anyway.
    if (current != Tab::AllTools && !out.contains(current)) out << current;
    out << Tab::AllTools;
    return out;
}

// The first unpinning switches the header from showing every enabled tab to showing the pinned
// ones. With Home, Shelf and Notes enabled, unpinning Notes marks all three as favourites, turns
// favourites on and then clears the flag of Notes, so Home and Shelf remain.
void setPinned(Tab tab, bool pinned) {
    Defaults& d = Defaults::shared();
    if (!d.boolValue("favorites.enabled")) {
        // Every enabled tab already shows; unpinning one makes the shown set explicit first.
        if (pinned) return;
        // The flags are written before the switch is turned on, so a header() call in between does
        // not filter by flags that are not set yet.
        for (Tab t : currentOrder()) d.set("fav." + rawName(t), true);
        d.set("favorites.enabled", true);
    }
    // header() starts from the enabled tabs, so a pin alone would not show a tab whose "tab."
    // switch is off. Unpinning leaves that switch as it is.
    if (pinned) d.set("tab." + rawName(tab), true);
    d.set("fav." + rawName(tab), pinned);
    // A fresh id makes the stored value differ on each call, even when the flags end up as they
    // were.
    d.set("tabs.pinRevision", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

} // namespace Tabs

namespace HeaderPages {

namespace {
constexpr std::array<const char*, 4> kPages{"battery", "stats", "ports", "add"};
}

// kPages is indexed by the enumeration value, so its names must keep the order of HeaderPage.
QString rawName(HeaderPage page) { return QString::fromLatin1(kPages[size_t(page)]); }

std::optional<HeaderPage> fromRaw(const QString& raw) {
    for (size_t i = 0; i < kPages.size(); ++i)
        if (raw == QLatin1String(kPages[i])) return HeaderPage(i);
    return std::nullopt;
}

// Listed by hand: a new page needs an entry here as well as in kPages.
const QList<HeaderPage>& allCases() {
    static const QList<HeaderPage> all{HeaderPage::Battery, HeaderPage::Stats, HeaderPage::Ports, HeaderPage::Add};
    return all;
}

} // namespace HeaderPages
