/*
 * Builds the Behavior settings pane: how the panel opens and closes, when the pill hides, and
 * which keyboard shortcuts exist. The first three sections are written out in behaviorSections,
 * while the shortcut rows come from behaviorShortcutRows, which builds its list once and hands out
 * the same one afterwards. Both that list and its subtitles are therefore fixed at the first call.
 * The helper shortcutRow gives the shortcut rows a common subtitle, so its wording is kept in one
 * place.
 */
#include "settings/SettingsPanes.h"

#include "core/Shortcut.h"
#include "core/ShowOn.h"

using enum NamedColor;

namespace {

// A shortcut row's subtitle names its default, when it has one.
Row shortcutRow(QString icon, NamedColor color, QString title, QString key, QString def) {
    // This sentence stands alone for shortcuts with no default, such as Siri's, and is the base
    // that the default is added to for the others.
    QString subtitle = "Click the shortcut, then press the keys you want.";
    // An empty default means the shortcut starts unassigned, and skipping the addition avoids a
    // sentence that names no keys. For "⌃⌥K" the subtitle gains " Default is ", the text that
    // Shortcut::desktopText returns for it, and a full stop.
    if (!def.isEmpty()) subtitle += " Default is " + Shortcut::desktopText(def) + ".";
    // The control gets the default exactly as written in the table, such as "⌃⌥N"; only the
    // subtitle uses the desktopText form. Icon, title and key are by-value parameters not needed
    // again, so they are moved instead of copied. The subtitle goes between title and key, a slot
    // that this helper's own parameter list does not have.
    return makeRow(std::move(icon), color, std::move(title), subtitle, std::move(key), RowKind::shortcut(def));
}

} // namespace

// Returns a reference to a function-local static, so it stays valid until the program's static
// objects are destroyed, and callers need not copy the list. The rows are const, because a change
// by one caller would be seen by all the others.
const QList<Row>& behaviorShortcutRows() {
    // The lambda runs once, on the first call, and C++ makes that initialization thread-safe.
    // Using a lambda lets the list be put together in steps and still end up const.
    static const QList<Row> rows = [] {
        // The fixed rows come first. The Launcher Wheel and Siri toggles each sit directly above
        // their own shortcut row, and the info row comes last because it introduces the tab
        // shortcuts appended next.
        QList<Row> r = {
            shortcutRow("rectangle.on.rectangle", Blue, "Open Lumbra Shortcut", "shortcut.open", "⌃⌥N"),
            shortcutRow("eye.slash.fill", Orange, "Hide Lumbra Shortcut", "shortcut.hide", "⌥Space"),
            shortcutRow("command", Indigo, "Command Palette Shortcut", "shortcut.palette", "⌃⌥K"),
            makeRow("circle.grid.3x3.fill", Blue, "Launcher Wheel",
                    "Open favorite or running apps in a radial menu beneath the notch", "launcherWheel",
                    RowKind::toggle(true)),
            shortcutRow("circle.grid.3x3.fill", Blue, "Launcher Wheel Shortcut", "shortcut.launcherWheel", "⌃⌥L"),
            makeRow("mic.fill", Purple, "Siri on the Notch",
                    "Show a live island while Siri is on screen, and summon Siri with a shortcut", "siriIsland",
                    RowKind::toggle(false)),
            shortcutRow("mic.fill", Purple, "Siri Shortcut", "shortcut.siri", ""),
            makeRow("command", Blue,
                    "Tab Shortcuts — open a tab from any app, even in Notifications-Only Mode. Press again "
                    "to close.",
                    "", "", RowKind::info()),
        };
        // Appending a QList to a QList adds its elements one by one, so the tab rows join the same
        // flat list. They must follow the info row above, which explains them.
        r << tabShortcutRows();
        // Quick Settings gets its own row after the tab rows, with a shortcut.tab. key and no
        // default. The closing note has an empty key because it only points to Clipboard settings.
        r << shortcutRow("gearshape.fill", Gray, "Quick Settings", "shortcut.tab.quickSettings", "")
          << makeRow("list.clipboard", Blue, "Clipboard has its own shortcut, in Clipboard settings", "", "",
                     RowKind::info());
        return r;
    }();
    return rows;
}

// The sections are rebuilt on each call, but the last one takes its rows from the cached
// behaviorShortcutRows list.
QList<Section> SettingsPanes::behaviorSections() {
    // The Show On picker takes its only listed option and its default from the same
    // ShowOn::mainDisplay() call, so the two texts match. Collapse Delay starts at 0.2 within 0 to
    // 3 seconds, and Idle Timeout at 60 within 0 to 300.
    return {
        makeSection(
            "Opening",
            {
                makeRow("cursorarrow.rays", Blue, "Expand on Hover",
                        "Open the panel when the pointer rests on the closed pill or the top-center of the "
                        "screen",
                        "expandOnHover", RowKind::toggle(true)),
                makeRow("square.on.square", Blue, "Default Tab",
                        "Which tab the panel opens on after it has been closed a while", "defaultTab",
                        RowKind::picker({"Previous Tab", "Home", "Now Playing", "Shelf", "Clipboard"}, "Previous Tab")),
                makeRow("play.square.stack", Blue, "Open on Current Activity",
                        "While music plays or a timer runs, open the panel on Now Playing or Timer instead "
                        "of the Default Tab",
                        "openOnActivity", RowKind::toggle(true)),
            }),
        makeSection("Closing",
                    {
                        makeRow("arrow.down.right.and.arrow.up.left", Blue, "Auto Collapse",
                                "Close the panel after the pointer leaves, or after the idle timeout", "autoCollapse",
                                RowKind::toggle(true)),
                        makeRow("timer", Blue, "Collapse Delay", "Wait this long after the pointer leaves the panel",
                                "collapseDelay", RowKind::slider(0, 3, 0.2, " s")),
                        makeRow("eye", Blue, "Idle Timeout",
                                "Close the panel even while the pointer rests on it. Set to Never to keep it open "
                                "while hovered.",
                                "idleTimeout", RowKind::slider(0, 300, 60, " s")),
                    }),
        makeSection("Visibility",
                    {
                        makeRow("display", Blue, "Show On",
                                "The display the notch lives on. Ones without a camera housing get a virtual notch at "
                                "the top centre.",
                                "showOn", RowKind::picker({ShowOn::mainDisplay()}, ShowOn::mainDisplay())),
                        makeRow("eye.slash", Gray, "Invisible Until Hover",
                                "Hide the resting pill completely — it only appears while you're hovering the notch "
                                "area. Music, timers, calls and notifications still show.",
                                "invisibleUntilHover", RowKind::toggle(false)),
                        makeRow("menubar.dock.rectangle", Orange, "Hide if Menus Overlap",
                                "Hide the pill when your menu bar items collide with it", "hideIfMenusOverlap",
                                RowKind::toggle(false)),
                        makeRow("rectangle.inset.filled", Blue, "Hide in Full Screen",
                                "Hide the pill and panel while the selected kind of app is full screen",
                                "hideInFullScreen", RowKind::toggle(true)),
                        makeRow("play.rectangle.fill", Blue, "Full-Screen Apps",
                                "All full-screen apps, or only the app currently playing music or video",
                                "fullScreenApps", RowKind::segmented({"All Apps", "Playing Media App"}, "All Apps")),
                        makeRow("square.grid.3x3", Blue, "Hide in the Window Overview",
                                "Not available on Linux: window managers do not say when their overview is open",
                                "hideInMissionControl", RowKind::toggle(false)),
                        makeRow("video.slash.fill", Purple, "Screen Sharing Privacy",
                                "Keep the pill out of screenshots, recordings and shares.", "screenSharingPrivacy",
                                RowKind::picker({"Visible", "Hidden from Captures", "Hidden Everywhere"}, "Visible")),
                        makeRow("rectangle.on.rectangle.slash", Purple, "Hide While Mirroring",
                                "Hide the pill on all screens while your display is mirrored.", "hideWhileMirroring",
                                RowKind::toggle(true)),
                    }),
        makeSection("Keyboard Shortcuts", behaviorShortcutRows()),
    };
}
