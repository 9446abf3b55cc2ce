#include "settings/SettingsPanes.h"

using enum NamedColor;

QList<Section> SettingsPanes::generalSections() {
    QList<Row> menuBar = menuBarRows();
    menuBar << makeRow("cup.and.saucer.fill", Yellow, "Caffeine", "A keep-awake toggle in the menu bar",
                       "menubar.caffeine", RowKind::toggle(false))
            << makeRow("chevron.left.forwardslash.chevron.right", Gray, "Hide Menu Bar Icons",
                       "Not available on Linux: tray icons keep a fixed size, so other programs' icons cannot be "
                       "pushed out of sight",
                       "menubar.hider", RowKind::toggle(false))
            << makeRow("cursorarrow.rays", Blue, "Reveal on Hover",
                       "Not available on Linux: no tray icons are hidden, so there is nothing to reveal",
                       "menubar.revealOnHover", RowKind::picker({"Off", "Arrow", "Empty Space", "Both"}, "Off"))
            << makeRow("timer", Orange, "Automatically Re-hide", "Not available on Linux: no tray icons are hidden",
                       "menubar.rehide", RowKind::slider(0, 60, 0, " s"))
            << makeRow("eye.slash", Indigo, "Always-Hidden Section",
                       "Not available on Linux: tray icons cannot be moved behind a divider", "menubar.alwaysHidden",
                       RowKind::toggle(false))
            << makeRow("keyboard", Gray, "Reveal Key",
                       "Not available on Linux: no tray icons are hidden, so there is nothing to reveal",
                       "menubar.revealKey",
                       RowKind::picker({"⌥ Option", "⌘ Command", "⌃ Control", "⇧ Shift"}, "⌥ Option"))
            << makeRow("info.circle", Blue,
                       "Battery in Menu Bar and Next Meeting in Menu Bar are on the Battery and Calendar pages.", "",
                       "", RowKind::info());

    return {
        makeSection("Startup",
                    {
                        makeRow("power", Red, "Open at Login", "Start Lumbra when you log in", "launchAtLogin",
                                RowKind::toggle(false)),
                        makeRow("hand.wave.fill", Purple, "Hello Intro", "Play the multilingual greeting on launch",
                                "helloIntro", RowKind::toggle(false)),
                    }),
        makeSection("Language",
                    {
                        makeRow("globe", Blue, "Language", "Requires restart to apply fully", "language",
                                RowKind::picker({"System Default", "English"}, "System Default")),
                        makeRow("clock", Blue, "Time Format", "Clocks, events and reminders across the app",
                                "timeFormat", RowKind::segmented({"System", "12-Hour", "24-Hour"}, "System")),
                    }),
        makeSection(
            "Automation",
            {
                makeRow("message", Blue, "Show in Lumbra",
                        "Let Shortcuts and links show a short message in the notch while your computer is unlocked",
                        "automation.showMessages", RowKind::toggle(false)),
                makeRow("doc.on.doc", Gray, "Copy Example Link",
                        "Use the Show in Lumbra action in Shortcuts, or open this example URL", "",
                        RowKind::button("Copy")),
            }),
        makeSection("Menu Bar", menuBar, /*collapsible=*/true),
        makeSection("Recovery",
                    {
                        makeRow("timer", Orange, "Emergency Shortcut", "", "", RowKind::valueText("Ctrl+Alt+Super+O")),
                        makeRow("arrow.clockwise.circle", Blue, "Restart Lumbra",
                                "Quits and reopens itself — the fix for a permission you just granted, or anything "
                                "the app has stopped noticing",
                                "", RowKind::button("Restart")),
                        makeRow("xmark.circle.fill", Red, "Force Quit Lumbra",
                                "Kills the process immediately, without waiting for anything to finish", "",
                                RowKind::button("Force Quit")),
                    }),
    };
}
