#pragma once

#include "core/NamedColor.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

// The tabs of the open panel, in catalogue order.
enum class Tab {
    Home,
    NowPlaying,
    Mixer,
    Shelf,
    Clipboard,
    Calculator,
    Notes,
    Reminders,
    AiUsage,
    Apps,
    Timer,
    Calendar,
    Todo,
    Search,
    Translate,
    Emoji,
    Launcher,
    Shortcuts,
    Rolleo,
    Terminal,
    Focus,
    Mirror,
    Stocks,
    Activity,
    Notifications,
    HomeKit,
    QuickSettings,
    AllTools
};

namespace Tabs {
const QList<Tab>& allCases();
// The key used in settings and shortcuts ("home", "nowPlaying", ...); also the tab's list identity.
QString rawName(Tab tab);
// Exact, case-sensitive match of a raw name; anything else is none.
std::optional<Tab> fromRaw(const QString& raw);
QString title(Tab tab);
QString icon(Tab tab); // symbol name
NamedColor color(Tab tab);
// Read from the user's settings at each call.
bool enabled(Tab tab);
// The switch that shows the tab: "tab." and its raw name, or the feature's own switch for a tab
// that follows one ("activity.enabled"). Empty for All Tools, which always shows.
QString shownByKey(Tab tab);

QString defaultOrderText();
// The enabled tabs in the order of the comma-separated list, then the others in catalogue order;
// never the all-tools tab. No list: the current "tabs.order", or its default text when absent.
QList<Tab> ordered(const std::optional<QString>& list = std::nullopt);
// The header strip while `current` is open: favourites and the minimal layout applied, the open tab
// always reachable, All Tools last.
QList<Tab> header(Tab current);
// Pins or unpins a tab in the header; bumps "tabs.pinRevision" so views listing pins refresh.
void setPinned(Tab tab, bool pinned);
} // namespace Tabs

inline size_t qHash(Tab tab, size_t seed = 0) { return qHash(Tabs::rawName(tab), seed); }

// The pages that replace the tab body when a header button is pressed.
enum class HeaderPage { Battery, Stats, Ports, Add };

namespace HeaderPages {
QString rawName(HeaderPage page);
std::optional<HeaderPage> fromRaw(const QString& raw);
const QList<HeaderPage>& allCases();
} // namespace HeaderPages

inline size_t qHash(HeaderPage page, size_t seed = 0) { return qHash(HeaderPages::rawName(page), seed); }
