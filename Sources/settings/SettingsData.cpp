#include "settings/SettingsData.h"

#include "platform/files/Defaults.h"
#include "settings/SettingsPanes.h"

#include <QHash>
#include <utility>

// MARK: Row kinds

RowKind RowKind::toggle(bool on) {
    RowKind k;
    k.type = Type::Toggle;
    k.on = on;
    return k;
}

RowKind RowKind::picker(QStringList options, QString def) {
    RowKind k;
    k.type = Type::Picker;
    k.options = std::move(options);
    k.text = std::move(def);
    return k;
}

RowKind RowKind::segmented(QStringList options, QString def) {
    RowKind k = picker(std::move(options), std::move(def));
    k.type = Type::Segmented;
    return k;
}

RowKind RowKind::slider(double min, double max, double def, QString unit) {
    RowKind k;
    k.type = Type::Slider;
    k.min = min;
    k.max = max;
    k.value = def;
    k.unit = std::move(unit);
    return k;
}

RowKind RowKind::cards(QStringList options, QString def) {
    RowKind k = picker(std::move(options), std::move(def));
    k.type = Type::Cards;
    return k;
}

namespace {

RowKind withText(RowKind::Type type, QString text) {
    RowKind k;
    k.type = type;
    k.text = std::move(text);
    return k;
}

} // namespace

RowKind RowKind::button(QString label) { return withText(Type::Button, std::move(label)); }
RowKind RowKind::field(QString placeholder) { return withText(Type::Field, std::move(placeholder)); }
RowKind RowKind::shortcut(QString def) { return withText(Type::Shortcut, std::move(def)); }
RowKind RowKind::valueText(QString text) { return withText(Type::Value, std::move(text)); }
RowKind RowKind::sound(QString def) { return withText(Type::Sound, std::move(def)); }
RowKind RowKind::addCard(QString cardID) { return withText(Type::AddCard, std::move(cardID)); }
RowKind RowKind::dynamic(QString id) { return withText(Type::Dynamic, std::move(id)); }

RowKind RowKind::navigate(QString paneID, std::optional<QString> statusKey) {
    RowKind k = withText(Type::Navigate, std::move(paneID));
    k.statusKey = std::move(statusKey);
    return k;
}

RowKind RowKind::navigateSwitch(QString paneID, QString switchKey) {
    RowKind k = navigate(std::move(paneID), std::move(switchKey));
    k.statusSwitch = true;
    return k;
}

RowKind RowKind::info() { return withText(Type::Info, {}); }
RowKind RowKind::link() { return withText(Type::Link, {}); }
RowKind RowKind::homePreview() { return withText(Type::HomePreview, {}); }

QVariant RowKind::registeredDefault() const {
    switch (type) {
    case Type::Toggle: return on;
    case Type::Picker:
    case Type::Segmented:
    case Type::Cards:
    case Type::Shortcut:
    case Type::Sound:
        // A missing shortcut registers the empty text, not "no value".
        return text.isNull() ? QString("") : text;
    case Type::Slider: return value;
    default: return {};
    }
}

std::optional<Defaults::Bounds> RowKind::bounds() const {
    if (type != Type::Slider) return std::nullopt;
    return Defaults::Bounds{min, max};
}

bool RowKind::needsKey() const {
    switch (type) {
    case Type::Toggle:
    case Type::Picker:
    case Type::Segmented:
    case Type::Slider:
    case Type::Cards:
    case Type::Shortcut:
    case Type::Sound: return true;
    default: return false;
    }
}

// MARK: Builders

bool unavailableHere(const Row& row) { return row.subtitle && row.subtitle->startsWith(kNotAvailableHere); }

Row makeRow(QString icon, NamedColor color, QString title, QString subtitle, QString key, RowKind kind) {
    Row r;
    r.icon = std::move(icon);
    r.color = color;
    r.title = std::move(title);
    if (!subtitle.isEmpty()) r.subtitle = std::move(subtitle);
    if (!key.isEmpty()) r.key = std::move(key);
    r.kind = std::move(kind);
    return r;
}

Section makeSection(std::optional<QString> title, QList<Row> rows, bool collapsible, bool tiles) {
    Section s;
    s.title = std::move(title);
    s.rows = std::move(rows);
    s.collapsible = collapsible;
    s.tiles = tiles;
    return s;
}

// MARK: Catalogues

const QList<CatalogItem>& menuBarItems() {
    static const QList<CatalogItem> items = {
        {"music.note", NamedColor::Red, "Now Playing", "nowPlaying"},
        {"slider.horizontal.3", NamedColor::Gray, "Sound Mixer", "mixer"},
        {"timer", NamedColor::Orange, "Timer", "timer"},
        {"text.bubble.fill", NamedColor::Purple, "Rolleo", "rolleo"},
        {"bubble.left.and.bubble.right.fill", NamedColor::Gray, "Ask AI", "askAI"},
        {"shippingbox.fill", NamedColor::Blue, "Shelf", "shelf"},
        {"list.clipboard.fill", NamedColor::Teal, "Clipboard", "clipboard"},
        {"plus.forwardslash.minus", NamedColor::Gray, "Calculator", "calculator"},
        {"face.smiling", NamedColor::Cyan, "Emoji", "emoji"},
        {"square.and.pencil", NamedColor::Yellow, "Notes", "notes"},
        {"checkmark.circle", NamedColor::Green, "To-Do", "todo"},
        {"checklist", NamedColor::Orange, "Reminders", "reminders"},
        {"calendar", NamedColor::Red, "Calendar", "calendar"},
        {"homekit", NamedColor::Orange, "Home Controls", "homeKit"},
        {"square.stack.3d.up.fill", NamedColor::Indigo, "Shortcuts", "shortcuts"},
        {"moon.fill", NamedColor::Purple, "Focus", "focus"},
        {"square.grid.2x2.fill", NamedColor::Blue, "Launcher", "launcher"},
        {"magnifyingglass", NamedColor::Blue, "Quick Search", "search"},
        {"character.bubble.fill", NamedColor::Teal, "Translate", "translate"},
        {"figure.walk", NamedColor::Green, "Activity", "activity"},
        {"apple.terminal.fill", NamedColor::Brown, "Terminal", "terminal"},
        {"sparkles", NamedColor::Teal, "AI Usage", "aiUsage"},
        {"chart.xyaxis.line", NamedColor::Indigo, "Stocks", "stocks"},
        {"shippingbox.circle.fill", NamedColor::Brown, "Apps & Updates", "apps"},
        {"bell.badge.fill", NamedColor::Red, "Notifications", "notifications"},
    };
    return items;
}

const QList<CatalogItem>& tabCatalog() {
    static const QList<CatalogItem> items = {
        {"house.fill", NamedColor::Red, "Home", "home"},
        {"music.note", NamedColor::Red, "Now Playing", "nowPlaying"},
        {"slider.horizontal.3", NamedColor::Gray, "Sound Mixer", "mixer"},
        {"shippingbox.fill", NamedColor::Blue, "Shelf", "shelf"},
        {"list.clipboard.fill", NamedColor::Teal, "Clipboard", "clipboard"},
        {"plus.forwardslash.minus", NamedColor::Gray, "Calculator", "calculator"},
        {"square.and.pencil", NamedColor::Yellow, "Notes", "notes"},
        {"checklist", NamedColor::Orange, "Reminders", "reminders"},
        {"sparkles", NamedColor::Teal, "AI Usage", "aiUsage"},
        {"shippingbox.circle.fill", NamedColor::Brown, "Apps & Updates", "apps"},
    };
    return items;
}

const QSet<QString>& minimalTabsOn() {
    static const QSet<QString> ids = {"nowPlaying", "clipboard", "calculator", "notes", "reminders", "aiUsage"};
    return ids;
}

const QSet<QString>& minimalButtonsOn() {
    static const QSet<QString> ids = {"battery", "stopwatch", "caffeine", "cleanKeyboard", "pin", "lock"};
    return ids;
}

const QList<SidebarGroup>& sidebarGroups() {
    static const QList<SidebarGroup> groups = {
        {"", {"general", "appearance", "behavior", "popups", "calls", "allTools"}},
        {"Notch", {"tabs", "home", "lockScreen", "knock"}},
        {"Media & Info", {"nowPlaying", "calendar", "stocks", "activity", "aiUsage"}},
        {"Productivity", {"timer", "clipboard", "quickSearch", "files", "screenshots", "rolleo", "terminal"}},
        {"Desktop", {"windows", "pointer", "typingSounds"}},
        {"This Computer", {"faceUnlock", "displays", "battery", "connectivity", "caffeine"}},
        {"System", {"permissions", "about"}},
    };
    return groups;
}

Section restoreDefaults() {
    return makeSection(std::nullopt,
                       {makeRow("arrow.counterclockwise", NamedColor::Gray, "Restore Defaults",
                                "Reset this page's settings — nothing else changes", {}, RowKind::button("Restore…"))});
}

// MARK: Generated rows

QList<Row> menuBarRows() {
    QList<Row> rows;
    for (const CatalogItem& item : menuBarItems())
        rows << makeRow(item.icon, item.color, item.title, "Show " + item.title + " as a menu-bar item",
                        "menubar." + item.id, RowKind::toggle(item.id == "clipboard"));
    return rows;
}

QList<Row> tabShortcutRows() {
    QList<Row> rows;
    for (const CatalogItem& item : tabCatalog())
        rows << makeRow(item.icon, item.color, item.title, "Click the shortcut, then press the keys you want.",
                        "shortcut.tab." + item.id, RowKind::shortcut(""));
    return rows;
}

QList<Row> minimalTabRows() {
    QList<Row> rows;
    for (const CatalogItem& item : tabCatalog())
        rows << makeRow(item.icon, NamedColor::Purple, item.title, "Keep this tab visible in Minimal Layout",
                        "minimal.tab." + item.id, RowKind::toggle(minimalTabsOn().contains(item.id)));
    return rows;
}

Row minimalButtonRow(QString icon, QString title, QString id, bool addsToFull) {
    QString subtitle = id == "stopwatch" ? "Kept with the Timer tab in Minimal Layout"
                       : addsToFull      ? "Turning this on also adds it to the full header"
                                         : "Keep this button in Minimal Layout";
    const bool on = minimalButtonsOn().contains(id);
    return makeRow(std::move(icon), NamedColor::Purple, std::move(title), std::move(subtitle), "minimal.btn." + id,
                   RowKind::toggle(on));
}

// MARK: Panes

namespace {

struct PaneEntry {
    const char* id;
    const char* title;
    const char* icon;
    NamedColor color;
    const char* group;
    bool shared; // ends with the "Restore Defaults" section
    QList<Section> (*sections)();
    const char* subtitle;
};

QList<Pane> buildPanes() {
    using C = NamedColor;
    namespace P = SettingsPanes;
    static const PaneEntry entries[] = {
        {"general", "General", "gearshape.fill", C::Gray, "", true, P::generalSections,
         "Startup, language, the menu bar, and what to do if Lumbra stops responding."},
        {"behavior", "Behavior", "cursorarrow.motionlines", C::Blue, "", true, P::behaviorSections,
         "When the notch opens, closes and hides, and the shortcuts that summon it."},
        {"popups", "Popups", "bell.badge.fill", C::Red, "", false, P::popupsSections,
         "Set how long popups stay, their sounds and the system popups. Turn other popups on or off on each "
         "feature's page."},
        {"calls", "Calls & Messages", "phone.fill", C::Green, "", true, P::callsSections,
         "Incoming calls, meetings in progress, and the notifications other apps post."},
        {"allTools", "All Tools", "square.grid.2x2.fill", C::Teal, "", false, P::allToolsSections,
         "Choose the tools you use, their quick actions, and the alerts you want."},
        {"appearance", "Appearance", "paintbrush.fill", C::Purple, "", true, P::appearanceSections,
         "The notch's shape, size, material, color and motion."},
        {"home", "Home", "house.fill", C::Teal, "Notch", true, P::homeSections,
         "Arrange the notch's Home tab — pick the cards, the order and the columns."},
        {"lockScreen", "Lock Screen", "lock.display", C::Indigo, "Notch", true, P::lockScreenSections,
         "What Lumbra shows while the computer is locked, and the sounds it plays on the way in and out."},
        {"knock", "Knock", "hand.tap.fill", C::Red, "Notch", true, P::knockSections,
         "Tap your laptop to open the notch — choose how and where it listens."},
        {"nowPlaying", "Now Playing", "music.note", C::Red, "Media & Info", true, P::nowPlayingSections,
         "Media controls, synced lyrics and the Spotify ♥ on the collapsed notch."},
        {"calendar", "Calendar", "calendar", C::Red, "Media & Info", true, P::calendarSections,
         "Surface your next event on the notch before it starts."},
        {"stocks", "Stocks", "chart.xyaxis.line", C::Green, "Media & Info", true, P::stocksSections,
         "Watch the companies you care about, get told when a price crosses a line you set, and keep the market "
         "in the notch."},
        {"activity", "Activity", "figure.walk", C::Green, "Media & Info", true, P::activitySections,
         "Count your clicks, keystrokes and mouse distance — privately, on this computer."},
        {"aiUsage", "AI Usage", "sparkles", C::Teal, "Media & Info", true, P::aiUsageSections,
         "Track tokens, limits and spend across your AI coding tools."},
        {"timer", "Timer", "timer", C::Orange, "Productivity", true, P::timerSections,
         "Countdowns, Pomodoro focus sessions and a stopwatch — live on the notch."},
        {"clipboard", "Clipboard", "list.clipboard.fill", C::Teal, "Productivity", true, P::clipboardSections,
         "A searchable history of what you copy, kept on this computer."},
        {"quickSearch", "Quick Search", "magnifyingglass", C::Blue, "Productivity", false, P::quickSearchSections,
         "Search any site from the notch: type, press Return, and the results open in your browser. Lumbra only "
         "builds the address, so there's no account to connect."},
        {"files", "Files & Utilities", "tray.and.arrow.down.fill", C::Blue, "Productivity", true, P::filesSections,
         "Downloads, disks, dictation and long-running commands — and the keystroke HUD for demos."},
        {"screenshots", "Screenshots", "camera.viewfinder", C::Purple, "Productivity", true, P::screenshotsSections,
         "Stage new screenshots on the shelf, mark them up, and sign the ones you save."},
        {"rolleo", "Rolleo", "text.bubble.fill", C::Purple, "Productivity", true, P::rolleoSections,
         "A teleprompter in the notch — scroll a script while you present."},
        {"terminal", "Terminal", "apple.terminal.fill", C::Green, "Productivity", true, P::terminalSections,
         "A full terminal running your shell, right in the notch."},
        {"windows", "Windows & Spaces", "rectangle.split.2x1.fill", C::Blue, "Desktop", true, P::windowsSections,
         "Snap windows into place by dragging them to the notch, and move between desktops and full-screen apps."},
        {"pointer", "Pointer", "cursorarrow", C::Blue, "Desktop", true, P::pointerSections,
         "Restyle your mouse pointer and add effects that follow it — for fun, or for demos and screen "
         "recordings."},
        {"typingSounds", "Typing Sounds", "keyboard.badge.waveform", C::Indigo, "Desktop", true,
         P::typingSoundsSections,
         "A click on every key press — mechanical, typewriter and more — with the apps it plays in and a "
         "shortcut to pause it."},
        {"faceUnlock", "Face Unlock", "faceid", C::Green, "This Computer", true, P::faceUnlockSections,
         "Unlock your computer by looking at it. Your face and password stay on this computer."},
        {"displays", "Displays", "display", C::Blue, "This Computer", false, P::displaysSections,
         "Brightness, Extra Dim and refresh rate for your built-in and external displays."},
        {"battery", "Battery & Fans", "bolt.fill", C::Green, "This Computer", true, P::batterySections,
         "Battery health, low-battery and charging alerts, and the charge limit."},
        {"connectivity", "Connectivity", "antenna.radiowaves.left.and.right", C::Blue, "This Computer", false,
         P::connectivitySections, "AirPods and Bluetooth popups, accessory batteries and network traffic history."},
        {"caffeine", "Caffeine", "cup.and.saucer.fill", C::Yellow, "This Computer", false, P::caffeineSections,
         "Keep your computer awake from the notch, optionally for a set time."},
        {"permissions", "Permissions", "hand.raised.fill", C::Blue, "System", false, P::permissionsSections,
         "Grant only what a feature needs — each is explained below."},
        {"about", "About", "info.circle.fill", C::Gray, "System", false, P::aboutSections,
         "Version, updates, support links and resets."},
        {"tabs", "Tabs", "switch.2", C::Blue, "Notch", true, P::tabsSections,
         "Choose the notch's tabs, your favorites and the header buttons."},
    };

    QList<Pane> list;
    list.reserve(std::size(entries));
    for (const PaneEntry& e : entries) {
        Pane p;
        p.id = e.id;
        p.title = e.title;
        p.icon = e.icon;
        p.color = e.color;
        p.group = e.group;
        p.subtitle = e.subtitle;
        p.sections = e.sections();
        if (e.shared) p.sections << restoreDefaults();
        list << std::move(p);
    }
    return list;
}

} // namespace

const QList<Pane>& panes() {
    static const QList<Pane> list = buildPanes();
    return list;
}

const Pane* paneByID(const QString& id) {
    static const QHash<QString, const Pane*> index = [] {
        QHash<QString, const Pane*> h;
        for (const Pane& p : panes())
            if (!h.contains(p.id)) h.insert(p.id, &p);
        return h;
    }();
    return index.value(id, nullptr);
}

std::optional<SettingPlace> tabSwitchPlace(Tab tab) {
    const QString key = Tabs::shownByKey(tab);
    if (key.isEmpty()) return std::nullopt;
    std::optional<SettingPlace> found, tile;
    for (const Pane& pane : panes()) {
        for (const Section& section : pane.sections)
            for (const Row& row : section.rows) {
                if (row.key != key) continue;
                const SettingPlace place{pane.id, QStringLiteral("Settings \u203A ") + pane.title +
                                                      QStringLiteral(" \u203A ") + row.title};
                if (pane.id == QLatin1String("tabs")) return place;
                // All Tools mostly repeats the switches as tiles: named only when no pane has one.
                std::optional<SettingPlace>& slot = pane.id == QLatin1String("allTools") ? tile : found;
                if (!slot) slot = place;
            }
    }
    return found ? found : tile;
}

// MARK: Defaults

QVariantMap fixedSettingDefaults() {
    return {
        {"home.cards", QString("audio,weather,battery,system,network")},
        {"tabs.order", QString("home,nowPlaying,mixer,shelf,clipboard,calculator,notes,reminders,aiUsage,apps,"
                               "quickSettings")},
    };
}

QVariantMap settingDefaultsFrom(const QList<Pane>& list) {
    QVariantMap out = fixedSettingDefaults();
    for (const Pane& pane : list)
        for (const Section& section : pane.sections)
            for (const Row& row : section.rows) {
                if (!row.key || out.contains(*row.key)) continue;
                // Kinds that register nothing leave the key free for a later row.
                const QVariant value = row.kind.registeredDefault();
                if (value.isValid()) out.insert(*row.key, value);
            }
    return out;
}

QVariantMap settingDefaultsFromTable() { return settingDefaultsFrom(panes()); }

QHash<QString, Defaults::Bounds> settingBoundsFrom(const QList<Pane>& list) {
    QHash<QString, Defaults::Bounds> out;
    QSet<QString> seen;
    for (const Pane& pane : list)
        for (const Section& section : pane.sections)
            for (const Row& row : section.rows) {
                // The row that registers a key's default is the one whose control sets it.
                if (!row.key || !row.kind.registeredDefault().isValid() || seen.contains(*row.key)) continue;
                seen.insert(*row.key);
                if (const auto bounds = row.kind.bounds()) out.insert(*row.key, *bounds);
            }
    return out;
}

QHash<QString, Defaults::Bounds> settingBoundsFromTable() { return settingBoundsFrom(panes()); }

void registerSettingDefaults(Defaults& store) {
    store.registerDefaults(settingDefaultsFromTable());
    store.registerBounds(settingBoundsFromTable());
}

void registerSettingDefaults() { registerSettingDefaults(Defaults::shared()); }

QStringList paneKeys(const Pane& pane) {
    QStringList keys;
    for (const Section& section : pane.sections)
        for (const Row& row : section.rows)
            if (row.key && !keys.contains(*row.key)) keys << *row.key;
    return keys;
}

void restorePaneDefaults(const Pane& pane, Defaults& store) {
    for (const QString& key : paneKeys(pane)) store.remove(key);
}
