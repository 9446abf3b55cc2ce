/*
 * Builds the settings page for popups, which is partly a directory and partly a set of real
 * switches. The directory rows lead to the panes that own a feature's popups, so those settings
 * are not repeated here. The remaining sections edit timing, system popups, the camera alert,
 * display choice and sounds through ids of their own. Two helpers cover the repeated shapes, links
 * and sound choices, and the rest is written out row by row.
 */
#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// A directory row: opens the pane that switches that feature's popups.
Row featureRow(QString icon, NamedColor color, QString title, QString popups, QString pane) {
    // The list of popups lands in the subtitle and the id stays empty, since the row stores
    // nothing and just navigates. The pane key is a plain string that the compiler can't check:
    // "stocks" has to match the key of the target pane, as must "nowPlaying", which the Music
    // Bookmarks link uses too.
    return makeRow(std::move(icon), color, std::move(title), std::move(popups), "", RowKind::navigate(pane));
}

// Builds a row for choosing one alert sound. The colour comes last so that it can be left out: the
// AI usage row passes Teal, and the other sound rows fall back to Blue. A new parameter without a
// default has to go before it.
Row soundRow(QString icon, QString title, QString key, QString def, NamedColor color = Blue) {
    // The subtitle is empty because the title already says which alerts are meant. The key is the
    // full setting id, with no prefix added here, so callers write "sound.calls" and not "calls".
    return makeRow(std::move(icon), color, std::move(title), "", std::move(key), RowKind::sound(def));
}

} // namespace

// The subtitles of the directory rows are typed by hand and not derived from the panes they name.
// When a popup switch is added, renamed or moved in another pane, its name has to be changed here
// as well. For example, the Now Playing row names "Now Playing Island" and "Show Track Info",
// which are the titles of two rows on that page.
QList<Section> SettingsPanes::popupsSections() {
    // The duration slider runs from 1 to 10 seconds and starts at 3; its unit " s" brings its own
    // leading space. The camera alert uses two ids: "cameraGuard" turns it on and
    // "cameraGuard.action" picks Alert Me or Block, so the action keeps a value even while the
    // guard is off. The Focus list is a dynamic row whose key "focusShortcuts" stands in for its
    // contents, as the modes aren't known when this list is written. Among the sounds, agent
    // approvals start with Ping and AI usage with Glass; the others start at None.
    return {
        makeSection(
            "Timing",
            {
                makeRow("timer", Blue, "Notification Duration", "", "notificationDuration",
                        RowKind::slider(1, 10, 3, " s")),
                makeRow("lightbulb.fill", Yellow, "Feature Tips",
                        "Occasional tips and new-feature notes, at most one a day, never during Focus or a call",
                        "tips.enabled", RowKind::toggle(true)),
            }),
        makeSection(
            "Features",
            {
                featureRow("cursorarrow.motionlines", Blue, "Behavior", "Siri on the Notch", "behavior"),
                featureRow("phone.fill", Green, "Calls & Messages",
                           "Call Controls · iMessage · Mirror App Notifications", "calls"),
                featureRow("music.note", Red, "Now Playing", "Now Playing Island · Show Track Info", "nowPlaying"),
                featureRow("calendar", Red, "Calendar", "Upcoming Event Island", "calendar"),
                featureRow("chart.xyaxis.line", Green, "Stocks", "Price Alerts", "stocks"),
                featureRow("sparkles", Teal, "AI Usage",
                           "Agent Permission Islands · Limit Warnings · Run-Out Warnings · Limit Resets", "aiUsage"),
                featureRow("timer", Orange, "Timer", "Look Away · Stand Up · Drink Water", "timer"),
                featureRow("tray.and.arrow.down.fill", Blue, "Files & Utilities",
                           "Download Finished · Drive Mounted · App Install Offers · Keystroke HUD · Long "
                           "Command Islands",
                           "files"),
                featureRow("camera.viewfinder", Purple, "Screenshots", "Screenshot to Shelf", "screenshots"),
                featureRow("rectangle.split.2x1", Blue, "Windows & Spaces", "Show Space Changes", "windows"),
                featureRow("bolt.fill", Green, "Battery & Fans",
                           "Warn on Low Battery · Charging Island · Unplug Island · Full Charge Island · "
                           "Battery Drain Warnings · Accessories Low Battery",
                           "battery"),
                featureRow("antenna.radiowaves.left.and.right", Blue, "Connectivity",
                           "Connect & Disconnect Alerts · Accessory Fully Charged", "connectivity"),
            }),
        makeSection("System Popups",
                    {
                        makeRow("speaker.wave.2.fill", Blue, "Volume Popup", "Show volume changes in Lumbra",
                                "hud.volume", RowKind::toggle(true)),
                        makeRow("sun.max.fill", Yellow, "Brightness Popup", "Show brightness changes in Lumbra",
                                "hud.brightness", RowKind::toggle(false)),
                        makeRow("speaker.slash", Indigo, "Quiet Popups During Focus",
                                "Hide Lumbra's volume and brightness popups while Focus is active",
                                "hud.quietDuringFocus", RowKind::toggle(false)),
                        makeRow("capslock.fill", Orange, "Caps Lock Popup", "Brief popup when Caps Lock toggles",
                                "hud.capsLock", RowKind::toggle(true)),
                        makeRow("moon.fill", Indigo, "Focus Popup", "Quick popup when Focus changes", "hud.focus",
                                RowKind::toggle(true)),
                    }),
        makeSection("Privacy",
                    {
                        makeRow("video.slash.fill", Red, "Camera Guard", "Alert the moment any app opens the camera",
                                "cameraGuard", RowKind::toggle(false)),
                        makeRow("hand.raised.fill", Red, "When the Camera Goes Live",
                                "An island the moment any app opens the camera", "cameraGuard.action",
                                RowKind::segmented({"Alert Me", "Block"}, "Alert Me")),
                    }),
        makeSection("Volume & Brightness Popups",
                    {
                        makeRow("rectangle.slash", Indigo, "Replace System Volume & Brightness Overlay",
                                "Not available on Linux: the desktop's own volume and brightness popups belong to "
                                "it and cannot be hidden from here",
                                "hud.replaceSystem", RowKind::toggle(false)),
                        makeRow("arrow.left.arrow.right", Blue, "Popups Beside the Notch",
                                "Show volume, brightness, and keyboard lighting beside the camera notch, keeping the "
                                "page below clear.",
                                "hud.besideNotch", RowKind::toggle(false)),
                    }),
        makeSection("Displays",
                    {
                        makeRow("cursorarrow.rays", Blue, "Only on the Display With the Pointer",
                                "With more than one display, show popups on the screen you're using instead of on "
                                "every notch.",
                                "hud.pointerDisplayOnly", RowKind::toggle(false)),
                    }),
        makeSection("Focus Modes",
                    {
                        makeRow("", Clear, "", "", "", RowKind::dynamic("focusShortcuts")),
                        makeRow("arrow.clockwise", Blue, "Refresh Shortcuts", "Shortcuts available", "",
                                RowKind::button("Refresh")),
                        makeRow("gearshape", Gray, "Manage Focus Modes",
                                "Create or edit modes in the desktop's settings — Lumbra reads them from there", "",
                                RowKind::button("Open Settings")),
                    }),
        makeSection("Sounds",
                    {
                        soundRow("questionmark.circle.fill", "Agent Approvals", "sound.agent", "Ping"),
                        soundRow("sparkles", "AI Usage Alerts", "sound.aiUsage", "Glass", Teal),
                        soundRow("phone.fill", "Calls", "sound.calls", "None"),
                        soundRow("message.fill", "Messages", "sound.messages", "None"),
                        soundRow("timer", "Timers", "sound.timers", "None"),
                        soundRow("arrow.down.circle.fill", "Downloads & Files", "sound.downloads", "None"),
                        soundRow("arrow.down.app.fill", "Updates", "sound.updates", "None"),
                        soundRow("bell.fill", "Everything Else", "sound.other", "None"),
                    }),
    };
}
