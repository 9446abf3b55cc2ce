/*
 * Builds the tabs page, where the user picks which tabs, favorites, header buttons and quick
 * switches are shown. Four thin helpers each fix one key prefix and pass the rest to familySwitch,
 * which joins prefix and id into the key and makes a toggle row; rows whose key falls outside
 * those families call makeRow directly. tabsSections puts all of these into one ordered list. The
 * same id can appear under several prefixes, so nowPlaying gives three separate switches:
 * tab.nowPlaying, fav.nowPlaying and qs.nowPlaying.
 */
#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// A switch of a per-item key family: the family's prefix followed by the item's id.
Row familySwitch(const QString& family, QString icon, NamedColor color, QString title, QString subtitle,
                 const QString& id, bool on) {
    // The icon, title and subtitle arrive by value and are moved on, since they aren't used again
    // here; family and id are only read, because joining them makes a new string anyway. With
    // family "tab." and id "mixer" the key is "tab.mixer". The dot comes from the prefix, so an id
    // must not start with one. Nothing checks the id either: using it twice within one family
    // would give two rows with the same key.
    return makeRow(std::move(icon), color, std::move(title), std::move(subtitle), family + id, RowKind::toggle(on));
}

// The tab argument is the id part of the key, not a label: Sound Mixer has the id mixer, and Apps
// & Updates has apps. A title can be reworded freely, while a new id makes a different key. Some
// of these keys are also written out in full on another page, as tab.timer is on the timer page.
// The switch starts off there as well, and the two starting values need to stay equal so that the
// pages agree.
Row tabRow(QString icon, NamedColor color, QString title, QString subtitle, const QString& tab, bool on) {
    return familySwitch("tab.", std::move(icon), color, std::move(title), std::move(subtitle), tab, on);
}

// Favourite switches have no subtitle and share the favourites' yellow.
Row favRow(QString icon, QString title, const QString& tab, bool on) {
    // The ids are those of tabRow, so fav.shelf belongs to the tab switched by tab.shelf, and a
    // new favorite needs a tab row with the same id. The two keys are separate settings. The
    // favorites that start on (home, nowPlaying, shelf, clipboard and quickSettings) have tabs
    // that start on too; keep to that when adding one, or it would start as the favorite of a tab
    // that is off. Yellow needs no qualifier because of the using enum above.
    return familySwitch("fav.", std::move(icon), Yellow, std::move(title), "", tab, on);
}

// Here on says whether the button is shown, not whether its function is active: privacy starts on,
// though its subtitle says the mode stays off until clicked. An id shared with a tab doesn't link
// the two, so timer gives btn.timer for the button and tab.timer for the tab, each with its own
// value. The buttons that start off are scrollShot, qr, dictation, palette and timer.
Row buttonRow(QString icon, NamedColor color, QString title, QString subtitle, const QString& id, bool on) {
    return familySwitch("btn.", std::move(icon), color, std::move(title), std::move(subtitle), id, on);
}

// These rows choose which switches the Quick Settings tab offers, not whether the feature itself
// runs. That's why qs.typingSounds is a different key from typingSounds.enabled on the typing
// sounds page. Four rows start on: expandOnHover, autoCollapse, nowPlaying and syncedLyrics. The
// Restore Defaults row names the same four in its subtitle as fixed text, so changing a starting
// value means changing that sentence too, along with what the Restore button puts back.
Row quickRow(QString icon, NamedColor color, QString title, QString subtitle, const QString& id, bool on) {
    return familySwitch("qs.", std::move(icon), color, std::move(title), std::move(subtitle), id, on);
}

} // namespace

// Rows are made in two ways. The helpers serve switches whose key is a prefix plus an id; a row
// with another control or key, such as shelf.keep with its picker, goes straight to makeRow but
// sits beside the switch it belongs to. So songID.host follows the Identify Song button, and
// stats.rankBy and stats.fahrenheit follow System Stats. Keep these together when reordering,
// because nothing in the list ties them except their position. RowKind is spelled out here, while
// the color names come in unqualified.
QList<Section> SettingsPanes::tabsSections() {
    // Passing std::nullopt for the title makes a section without a heading, as for the tabsOff
    // row, Workspaces and the closing note. Core, Media, Productivity and System pass true as a
    // third argument, which makes them collapsible; the other sections leave it at its default.
    // Activity differs from its neighbors in System: it navigates to the activity page and names
    // activity.enabled, so a tabRow in its place would add a second key, tab.activity. The note on
    // reminder dates gives 9 AM as fixed text, so it has to follow any change to how day-only
    // dates are read.
    return {
        makeSection(std::nullopt, {makeRow("", Clear, "", "", "", RowKind::dynamic("tabsOff"))}),
        makeSection("Core",
                    {
                        tabRow("house.fill", Red, "Home", "Music, weather, calendar at a glance", "home", true),
                        tabRow("gearshape.fill", Gray, "Quick Settings",
                               "Right-click the pill (or Ctrl+,) opens Settings either way", "quickSettings", true),
                    },
                    /*collapsible=*/true),
        makeSection("Media",
                    {
                        tabRow("music.note", Red, "Now Playing", "Full player with controls and synced lyrics",
                               "nowPlaying", true),
                        tabRow("slider.horizontal.3", Gray, "Sound Mixer",
                               "Volume, equalizer and output for each app playing sound", "mixer", true),
                        tabRow("timer", Orange, "Timer", "Countdown and Pomodoro sessions", "timer", false),
                    },
                    /*collapsible=*/true),
        makeSection(
            "Productivity",
            {
                tabRow("shippingbox.fill", Blue, "Shelf", "Drag files onto the pill to stage them", "shelf", true),
                makeRow("clock.arrow.circlepath", Blue, "Keep Shelf Files",
                        "Clearing removes shelf entries and Lumbra copies; originals stay untouched", "shelf.keep",
                        RowKind::picker({"Until Cleared", "1 Day", "1 Week", "1 Month"}, "Until Cleared")),
                tabRow("list.clipboard.fill", Teal, "Clipboard", "Recent copies — one tap to restore", "clipboard",
                       true),
                tabRow("plus.forwardslash.minus", Gray, "Calculator",
                       "Type a sum, get the answer — percent, functions, history", "calculator", true),
                tabRow("face.smiling", Cyan, "Emoji", "Search any emoji and paste it where you were typing", "emoji",
                       false),
                tabRow("magnifyingglass", Blue, "Quick Search", "Type a query, hit return, it opens in your browser",
                       "search", false),
                tabRow("character.bubble.fill", Teal, "Translate",
                       "Paste anything foreign and read it in your language", "translate", false),
                tabRow("checkmark.circle", Green, "To-Do", "A quick checklist that stays on this computer", "todo",
                       false),
                tabRow("checklist", Orange, "Reminders", "Quick-add and check off reminders", "reminders", true),
                tabRow("calendar", Red, "Calendar", "Your agenda for the week, with one-tap Join", "calendar", false),
                tabRow("square.stack.3d.up.fill", Indigo, "Shortcuts", "Run your shortcut scripts with one tap",
                       "shortcuts", false),
                tabRow("square.grid.2x2.fill", Blue, "Launcher", "Pin apps and launch them with one tap", "launcher",
                       false),
                tabRow("square.and.pencil", Yellow, "Notes", "Jot something down; it stays on this computer", "notes",
                       true),
            },
            /*collapsible=*/true),
        makeSection(
            "System",
            {
                tabRow("homekit", Orange, "Home Controls", "Run Home scenes and accessories from the notch", "homeKit",
                       false),
                tabRow("moon.fill", Purple, "Focus", "Switch Focus modes like Do Not Disturb and Work", "focus", false),
                // The tab follows Activity Tracking: this row names that switch and leads to it.
                makeRow("figure.walk", Green, "Activity",
                        "Shown while Settings \u203A Activity \u203A Activity Tracking is on", "",
                        RowKind::navigate("activity", "activity.enabled")),
                tabRow("sparkles", Teal, "AI Usage", "Claude, Codex, Cursor & remote provider usage", "aiUsage", true),
                tabRow("chart.xyaxis.line", Indigo, "Stocks", "Your watchlist, with the day's shape per stock",
                       "stocks", false),
                tabRow("shippingbox.circle.fill", Brown, "Apps & Updates",
                       "App, App Store and Homebrew updates in one list", "apps", true),
            },
            /*collapsible=*/true),
        makeSection(std::nullopt, {makeRow("rectangle.3.group", Gray, "Workspaces", "", "", RowKind::link())}),
        makeSection("Favorite Tabs",
                    {
                        makeRow("star", Yellow, "Favorite Tabs",
                                "Keep favorites in the header. Every enabled tool stays available in All Tools.",
                                "favorites.enabled", RowKind::toggle(true)),
                    }),
        makeSection("Favorites",
                    {
                        favRow("house.fill", "Home", "home", true),
                        favRow("music.note", "Now Playing", "nowPlaying", true),
                        favRow("slider.horizontal.3", "Sound Mixer", "mixer", false),
                        favRow("shippingbox.fill", "Shelf", "shelf", true),
                        favRow("list.clipboard.fill", "Clipboard", "clipboard", true),
                        favRow("plus.forwardslash.minus", "Calculator", "calculator", false),
                        favRow("square.and.pencil", "Notes", "notes", false),
                        favRow("checklist", "Reminders", "reminders", false),
                        favRow("sparkles", "AI Usage", "aiUsage", false),
                        favRow("shippingbox.circle.fill", "Apps & Updates", "apps", false),
                        favRow("gearshape.fill", "Quick Settings", "quickSettings", true),
                    }),
        makeSection(
            "Header Layout",
            {
                makeRow("textformat", Gray, "Tab Labels", "Name the tab you're on; the others show their icon",
                        "header.tabLabels", RowKind::picker({"Selected Tab", "All Tabs", "None"}, "Selected Tab")),
                makeRow("rectangle.split.3x1", Blue, "Tabs Beside the Notch",
                        "On a display with a notch, show tabs to the left of the camera and header buttons to the "
                        "right. Tab content gets the space below.",
                        "header.besideNotch", RowKind::toggle(false)),
            }),
        makeSection("Reminder Capture",
                    {
                        makeRow("calendar", Blue,
                                "Dates recognize English phrases and localized weekday names. Day-only dates use 9 "
                                "AM. Unsupported phrases stay as typed; use the date picker to set their date.",
                                "", "", RowKind::info()),
                    }),
        makeSection("Task Sources",
                    {
                        makeRow("checklist", Orange, "Use Local Reminders",
                                "On by default; you can turn it off once Todoist is connected", "tasks.appleReminders",
                                RowKind::toggle(true)),
                    }),
        makeSection("Todoist",
                    {
                        makeRow("lock.shield", Blue,
                                "Paste your personal API token. Lumbra stores it securely in your keyring.", "", "",
                                RowKind::info()),
                        makeRow("", Clear, "", "", "todoist.token", RowKind::field("Todoist API token")),
                    }),
        makeSection("Reminders List",
                    {
                        makeRow("checklist", Orange, "Show List", "New reminders are filed here too", "reminders.list",
                                RowKind::picker({"All Lists"}, "All Lists")),
                    }),
        makeSection(
            "Header Buttons",
            {
                makeRow("photo", Gray, "Hover Labels", "Identify, Pin, Lock and others an icon can't explain",
                        "header.hoverLabels", RowKind::picker({"Some Buttons", "All Buttons", "None"}, "Some Buttons")),
                buttonRow("network", Blue, "Ports Button",
                          "Show listening TCP ports from the header and stop a process in one click", "ports", true),
                buttonRow("battery.100percent", Green, "Battery Button", "Open battery details from the header",
                          "battery", true),
                buttonRow("brain.head.profile", Orange, "Pomodoro Button",
                          "One click starts focus; another opens the session already running", "pomodoro", true),
                buttonRow("shazam.logo", Blue, "Identify Song", "A one-tap song finder next to the battery",
                          "identifySong", true),
                makeRow("", Clear, "", "", "songID.host",
                        RowKind::field("Site a found song is searched on — empty for https://music.apple.com")),
                buttonRow("camera.viewfinder", Blue, "Screenshot Button",
                          "Choose an area to capture from the header or Home quick actions", "screenshot", true),
                buttonRow("arrow.up.and.down.square", Blue, "Scrolling Screenshot Button",
                          "Capture a long page in one image; Lumbra scrolls until it ends", "scrollShot", false),
                buttonRow("record.circle", Red, "Record Button", "Start and stop a screen recording from the header",
                          "record", true),
                buttonRow("qrcode.viewfinder", Blue, "Scan QR Code Button",
                          "Read a QR code or barcode on screen; copies it and offers to open links", "qr", false),
                buttonRow("eyedropper", Purple, "Color Picker Button", "Sample any color on screen from the header",
                          "colorPicker", true),
                buttonRow("mic.fill", Red, "Microphone Mute Button",
                          "Mute or unmute the mic from the header; lit while muted", "micMute", true),
                buttonRow("waveform", Purple, "Dictation Button", "Speak, and it types into the app in front",
                          "dictation", false),
                buttonRow("web.camera", Green, "Camera Button",
                          "Green while an app has the camera; click to arm Camera Guard", "camera", true),
                buttonRow("lock.shield", Green, "Privacy Mode Button",
                          "While on, locks the computer 2 s after you leave the camera, or at once if someone "
                          "else looks; "
                          "off until you click it",
                          "privacy", true),
                buttonRow("speaker.wave.2.fill", Red, "Volume Button",
                          "Click to mute; hover for a system volume slider", "volume", true),
                buttonRow("command", Indigo, "Command Palette Button",
                          "Search actions, apps and settings from the header", "palette", false),
                buttonRow("stopwatch", Green, "Stopwatch Button", "Show the stopwatch next to Caffeine", "stopwatch",
                          true),
                buttonRow("timer", Orange, "Timer Button",
                          "Start, pause and resume a countdown of your custom timer length", "timer", false),
                buttonRow("pin.fill", Indigo, "Pin Button",
                          "Keep the notch open without giving up header space when unused", "pin", true),
                buttonRow("lock.fill", Red, "Lock Screen Button", "Tap to lock; long-press to turn off the display",
                          "lock", true),
                buttonRow("cup.and.saucer.fill", Yellow, "Caffeine Button",
                          "Stop your computer sleeping; long-press to set a timer", "caffeine", true),
                buttonRow("keyboard", Blue, "Clean Keyboard Button",
                          "Turn off the keyboard for 60 seconds while you wipe it; long-press to clean the "
                          "screen too",
                          "cleanKeyboard", true),
                buttonRow("gauge.with.dots.needle.50percent", Orange, "System Stats",
                          "Hover the gauge for live CPU, GPU, temperature, memory and network", "stats", true),
                makeRow("list.number", Orange, "Rank Processes By", "Energy weighs idle wakeups as well as CPU time",
                        "stats.rankBy", RowKind::segmented({"CPU", "Energy"}, "CPU")),
                makeRow("thermometer.medium", Orange, "Temperatures in Fahrenheit",
                        "Show CPU and GPU temperatures in °F instead of °C", "stats.fahrenheit",
                        RowKind::toggle(false)),
            }),
        makeSection("Tab Order", {makeRow("", Clear, "", "", "", RowKind::dynamic("tabOrder"))}),
        makeSection(
            "Quick Settings",
            {
                makeRow("switch.2", Blue,
                        "Choose the switches in the notch's Quick Settings tab and drag them into order.", "", "",
                        RowKind::info()),
                quickRow("cursorarrow.rays", Teal, "Expand on Hover",
                         "Open the pill when the cursor enters — hold click to expand with animation", "expandOnHover",
                         true),
                quickRow("arrow.down.right.and.arrow.up.left", Blue, "Auto Collapse",
                         "Collapse when the cursor leaves — pin overrides this", "autoCollapse", true),
                quickRow("music.note", Red, "Now Playing",
                         "Show a compact player on the idle pill when music is playing", "nowPlaying", true),
                quickRow("text.bubble.fill", Red, "Synced Lyrics", "Show synced lyrics in Now Playing and Home",
                         "syncedLyrics", true),
                quickRow("play.rectangle.fill", Red, "Music Peek",
                         "Hover the playing notch to open a mini player with controls", "musicPeek", false),
                quickRow("timer", Orange, "Timer Peek",
                         "Hover a running timer on the notch to pause it, add a minute or stop it", "timerPeek", false),
                quickRow("bell.badge.fill", Blue, "Expand Alerts",
                         "Rest the pointer on a notification to see all of it", "expandAlerts", false),
                quickRow("keyboard", Indigo, "Keystroke HUD", "Show the shortcuts you press as keycaps in the notch",
                         "keystrokeHUD", false),
                quickRow("keyboard.badge.waveform", Indigo, "Typing Sounds", "Play a click with every key press",
                         "typingSounds", false),
                quickRow("eye.slash.fill", Purple, "Hide from Captures",
                         "Keep the pill out of screenshots, recordings and shares", "hideFromCaptures", false),
                quickRow("rectangle.inset.filled", Blue, "Hide in Full Screen",
                         "Hide the pill and panel while the selected kind of app is full screen", "hideInFullScreen",
                         false),
                quickRow("menubar.rectangle", Gray, "Hide the Notch",
                         "Not available on Linux: displays here have no camera notch to black out", "hideNotch", false),
                makeRow("arrow.counterclockwise", Gray, "Restore Defaults",
                        "Show Expand on Hover, Auto Collapse, Now Playing and Synced Lyrics", "",
                        RowKind::button("Restore")),
            }),
        makeSection(std::nullopt,
                    {
                        makeRow("info.circle", Blue,
                                "Drag tabs inside the notch to reorder them. Each feature's own options live on its "
                                "page in the sidebar.",
                                "", "", RowKind::info()),
                    }),
    };
}
