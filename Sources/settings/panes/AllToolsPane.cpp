/*
 * Builds the All Tools page, an index of features made of links and switches. Three local helpers
 * turn short calls into rows and differ in where the settings key goes: go() hands it to the row
 * kind for display, goSwitch() hands it to the row kind as a switch, and tabSwitch() makes it the
 * row's own key with a toggle. allToolsSections() first lists short sections of tools, popups,
 * quick actions and dictation, then one large collapsible section of tiles. A feature may appear
 * in both parts, so the same key can occur in several rows.
 */
#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// A row that opens the pane configuring a feature; with a status key it also shows that switch's state.
Row go(QString icon, NamedColor color, QString title, QString subtitle, QString pane,
       std::optional<QString> statusKey = std::nullopt) {
    // The row's own key stays empty because the row stores nothing; the state it displays belongs
    // to statusKey, which travels inside the RowKind. Left out, statusKey is nullopt and the row
    // is a bare link, as with Weather, which opens "home". The key is passed on unchanged, with no
    // prefix added, so callers write "tab.timer" or "musicActivity" in full. pane and statusKey
    // are both given as strings, so swapped arguments would still compile; the page id comes
    // first.
    return makeRow(std::move(icon), color, std::move(title), std::move(subtitle), "",
                   RowKind::navigate(std::move(pane), std::move(statusKey)));
}

// A feature whose only switch is its entry here: the switch beside the way to its pane.
Row goSwitch(QString icon, NamedColor color, QString title, QString subtitle, QString pane, QString switchKey) {
    // switchKey is required here, unlike go()'s optional key, since the switch needs a setting to
    // work on. It goes into the RowKind and not into the row's key argument, so a search of rows
    // by that argument will not find pointer.enabled or breaks.enabled. No default is passed
    // either, whereas tabSwitch() gives one. Break Reminders shows the pairing: the row leads to
    // the "timer" page while its switch works on breaks.enabled.
    return makeRow(std::move(icon), color, std::move(title), std::move(subtitle), "",
                   RowKind::navigateSwitch(std::move(pane), std::move(switchKey)));
}

// A tile that switches a panel tab on or off.
Row tabSwitch(QString icon, NamedColor color, QString title, QString subtitle, QString tab, bool on) {
    // tab is the bare tab id and the prefix is added here: "shelf" gives the key "tab.shelf",
    // while passing "tab.shelf" would give "tab.tab.shelf", a different setting. on becomes the
    // toggle's default, so it has to match any other toggle built on that key; the AI Usage page
    // also passes true for tab.aiUsage. A row made this way carries no page id, so the Timer and
    // Clipboard pages are reached through their go() rows in My Tools.
    return makeRow(std::move(icon), color, std::move(title), std::move(subtitle), "tab." + tab, RowKind::toggle(on));
}

} // namespace

QList<Section> SettingsPanes::allToolsSections() {
    // Only the last section passes the two trailing flags, collapsible and tiles; they are
    // positional bools, so their order matters. In that section a go() tile can report a state
    // while a tabSwitch() tile changes one: Timer is a link showing tab.timer in My Tools, and the
    // toggle for tab.timer further down. The tab defaults are chosen there too: AI Usage,
    // Clipboard, Shelf, Notes, Reminders and Calculator start on, the other tabSwitch() tiles off.
    // The ellipsis rows pass no status key, as they lead to pages that cover several features.
    return {
        makeSection("My Tools",
                    {
                        go("music.note", Red, "Now Playing", "Music controls, artwork and lyrics", "nowPlaying",
                           "tab.nowPlaying"),
                        go("timer", Orange, "Timer", "Countdowns and Pomodoro focus sessions", "timer", "tab.timer"),
                        go("list.clipboard.fill", Teal, "Clipboard", "Find and paste what you copied", "clipboard",
                           "tab.clipboard"),
                        go("sparkles", Teal, "AI Usage",
                           "Claude and Codex limits and spend; agent alerts are set "
                           "separately",
                           "aiUsage", "tab.aiUsage"),
                        go("ellipsis", Gray, "Other Enabled Tools", "", "tabs"),
                    }),
        makeSection("Popups",
                    {
                        go("music.note", Red, "Now Playing Island", "Playback controls stay in the Now Playing tab",
                           "nowPlaying", "musicActivity"),
                        go("speaker.wave.2.fill", Blue, "Volume Popup", "Show volume changes in Lumbra", "popups",
                           "hud.volume"),
                        go("sun.max.fill", Yellow, "Brightness Popup", "Show brightness changes in Lumbra", "popups",
                           "hud.brightness"),
                        go("ellipsis", Gray, "More Popups", "", "popups"),
                    }),
        makeSection(
            "Quick Actions",
            {
                go("square.grid.3x2.fill", Orange, "Header Buttons",
                   "Choose the buttons beside your tabs and in Home's Quick Actions card.", "tabs"),
                go("rectangle.split.2x1.fill", Blue, "Window Shortcuts", "", "windows"),
                go("command", Gray, "Shortcuts & Timer Mode", "Set a Pomodoro shortcut or hide Standard mode", "timer"),
            }),
        makeSection("Dictation",
                    {
                        go("mic.fill", Purple, "Dictation Shortcut",
                           "Press once to listen, again to finish. Speech stays on this computer.", "files"),
                    }),
        makeSection(
            "Explore All Features",
            {
                go("music.note", Red, "Now Playing", "Music, artwork, and synced lyrics on the notch", "nowPlaying",
                   "tab.nowPlaying"),
                tabSwitch("sparkles", Teal, "AI Usage", "Claude, Codex, Cursor & remote provider usage", "aiUsage",
                          true),
                tabSwitch("text.bubble.fill", Gray, "Rolleo",
                          "A teleprompter that scrolls your script beneath the webcam", "rolleo", false),
                tabSwitch("timer", Gray, "Timer", "Countdowns, Pomodoro focus sessions and a stopwatch from the pill",
                          "timer", false),
                tabSwitch("list.clipboard.fill", Teal, "Clipboard",
                          "Your clipboard history: a scrollable, pinnable copy shelf", "clipboard", true),
                go("textformat", Teal, "Paste as Plain Text",
                   "Strip formatting for one paste, then restore the clipboard", "clipboard"),
                go("calendar", Red, "Calendar", "Next-event island and lead reminders", "calendar", "calendar.enabled"),
                go("cloud.sun.fill", Cyan, "Weather", "Local conditions on the Home dashboard", "home"),
                go("cup.and.saucer.fill", Yellow, "Caffeine", "Keep the computer awake for a duration or until a time",
                   "caffeine"),
                go("hand.tap.fill", Gray, "Knock to Control",
                   "Knock the chassis or tap a modifier key — once, twice or three times — to run an action", "knock",
                   "knock.enabled"),
                go("airpods", Blue, "AirPods & Devices", "Pairing prompts and peripheral battery", "connectivity",
                   "devices.enabled"),
                go("bolt.fill", Green, "Battery", "Low-power warnings and charge islands", "battery",
                   "battery.islands"),
                go("slider.horizontal.3", Red, "System HUDs", "Volume, brightness, and focus overlays", "popups",
                   "hud.volume"),
                go("rectangle.split.2x1", Gray, "Space Change Island",
                   "See which desktop or full-screen app you moved to", "windows", "spaces.island"),
                tabSwitch("shippingbox.fill", Blue, "Shelf", "Drag files onto the pill to stage, convert, and share",
                          "shelf", true),
                tabSwitch("square.and.pencil", Yellow, "Notes", "Jot a thought — kept in Lumbra", "notes", true),
                tabSwitch("checklist", Orange, "Reminders", "Quick-add and check off reminders", "reminders", true),
                tabSwitch("square.stack.3d.up.fill", Gray, "Shortcuts", "Run your shortcut scripts with one tap",
                          "shortcuts", false),
                tabSwitch("moon.fill", Gray, "Focus", "Switch Focus modes like Do Not Disturb and Work", "focus",
                          false),
                tabSwitch("video.fill", Gray, "Mirror", "A quick FaceTime-style glance at your camera", "mirror",
                          false),
                tabSwitch("plus.forwardslash.minus", Gray, "Calculator",
                          "Type a sum — percent, functions, and a history you can copy", "calculator", true),
                tabSwitch("face.smiling", Gray, "Emoji", "Search any emoji and paste it where you were typing", "emoji",
                          false),
                tabSwitch("checkmark.circle", Gray, "To-Do",
                          "A quick checklist that stays on this computer — no permission needed", "todo", false),
                tabSwitch("chart.xyaxis.line", Gray, "Stocks", "Watch tickers and get told when a price crosses",
                          "stocks", false),
                go("figure.walk", Gray, "Activity Rings", "Move, type and focus goals, tracked on this computer",
                   "activity", "activity.enabled"),
                go("hourglass", Gray, "Screen Time", "Where the day went, app by app, kept on this computer",
                   "activity", "screenTime.enabled"),
                tabSwitch("apple.terminal.fill", Gray, "Terminal", "A real shell session inside the panel", "terminal",
                          false),
                go("lock.display", Indigo, "Lock Screen Widgets",
                   "Music, weather and timers while the computer is locked", "lockScreen", "lockScreen.widgets"),
                tabSwitch("square.grid.3x3.fill", Gray, "Launcher", "Pin apps and folders to open from the pill",
                          "launcher", false),
                tabSwitch("homekit", Gray, "Home Controls", "Run smart-home scenes through shortcut scripts", "homeKit",
                          false),
                tabSwitch("magnifyingglass", Gray, "Quick Search",
                          "Search the web from the notch with the engine you pick", "search", false),
                tabSwitch("character.bubble.fill", Gray, "Translate",
                          "Translate text between languages without leaving the notch", "translate", false),
                go("rectangle.split.2x1.fill", Gray, "Window Snap", "Drag a window to the notch to tile it", "windows",
                   "windowSnap.enabled"),
                go("camera.viewfinder", Blue, "Screenshot to Shelf",
                   "Captures land on the shelf, ready to mark up and drag", "screenshots", "screenshots.toShelf"),
                go("arrow.down.circle.fill", Blue, "Downloads", "Live progress on the pill, then a reveal button",
                   "files", "downloads.island"),
                go("bell.badge.fill", Gray, "Notification Mirroring",
                   "App banners in the notch, with reply where supported", "calls", "notifications.mirror"),
                go("sparkles", Teal, "Agent Activity", "Claude Code run state and approval prompts in the notch",
                   "aiUsage", "ai.agentActivity"),
                go("keyboard", Gray, "Keystroke HUD", "Show pressed shortcuts as keycaps — for demos and screencasts",
                   "files", "hud.keystroke"),
                go("checkmark.shield.fill", Gray, "Camera Guard",
                   "Get alerted, or quit the app, when the camera goes live", "popups", "cameraGuard"),
                go("display.2", Gray, "External Display Brightness", "Let the brightness keys dim a monitor over DDC",
                   "displays", "displays.ddc"),
                goSwitch("cursorarrow", Gray, "Pointer Styles",
                         "Theme your mouse pointer, add click ripples and trails", "pointer", "pointer.enabled"),
                go("menubar.rectangle", Gray, "Menu Bar Hiding",
                   "Not available on Linux: tray icons keep a fixed size and cannot be tucked away", "general",
                   "menubar.hider"),
                goSwitch("eyes", Gray, "Break Reminders", "Eye, stand and water nudges on your own schedule", "timer",
                         "breaks.enabled"),
            },
            /*collapsible=*/true, /*tiles=*/true),
    };
}
