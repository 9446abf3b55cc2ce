/*
 * Describes the Calendar settings pane: which calendars are used, the island and menu bar
 * countdowns, the full-screen meeting alert, and access to further accounts. One function returns
 * it as a fixed list of sections. Settings carry a key and a default, buttons and the navigation
 * row start something instead, and the parts that depend on the user's own calendars are single
 * dynamic rows identified by name.
 */
#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::calendarSections() {
    using C = NamedColor;
    using K = RowKind;
    // Both shortcut rows start unassigned. Their subtitle repeats by hand the sentence that
    // shortcutRow uses in the Behavior pane, since that helper is private to its own source file;
    // reword both together. Slider units bring their own leading space: the alert timing runs from
    // 0 to 10 with a default of 1 and the unit " min before", which reads as "1 min before". Lead
    // Time starts at 10 within 1 to 30 minutes and is a separate setting from the alert's timing.
    // Button, navigation and dynamic rows pass an empty key because they store nothing.
    return {
        makeSection(
            "Events & Tasks",
            {
                makeRow("calendar.badge.plus", C::Blue, "Manage Calendar Events",
                        "Add, edit and delete one-off events in your calendars, with a preview of the "
                        "date you type",
                        "calendar.manage", K::toggle(true)),
                makeRow("calendar.badge.checkmark", C::Orange, "Calendar with Due Tasks",
                        "Show reminders that are due alongside your events", "calendar.withTasks", K::toggle(false)),
            }),
        makeSection(
            "Calendar Sources",
            {
                makeRow("person.crop.circle.badge.plus", C::Blue, "Add Calendar Accounts",
                        "Add Google, Microsoft or other accounts in the desktop's online accounts. Their "
                        "calendars show up here.",
                        "", K::button("Open Settings")),
                makeRow(
                    "calendar", C::Red, "Use This Computer's Calendars",
                    "Show events from the calendars on this computer. To turn this off, add a calendar link or CalDAV "
                    "account first.",
                    "calendar.useMacOS", K::toggle(true)),
            }),
        makeSection("Live Activity",
                    {
                        makeRow("calendar.badge.clock", C::Red, "Upcoming Event Island",
                                "A countdown island before events start", "calendar.enabled", K::toggle(true)),
                        makeRow("timer", C::Blue, "Lead Time", "", "calendar.leadTime", K::slider(1, 30, 10, " min")),
                        makeRow("pin.fill", C::Orange, "Keep Until Joined or Dismissed",
                                "The island stays on the notch with Join and Dismiss instead of fading after a few "
                                "seconds",
                                "calendar.keepUntilJoined", K::toggle(false)),
                    }),
        makeSection("Menu Bar",
                    {
                        makeRow("menubar.rectangle", C::Red, "Next Meeting in Menu Bar",
                                "Your next event and how long until it starts; click it to see the month",
                                "calendar.menuBar", K::toggle(false)),
                        makeRow("textformat", C::Gray, "Show Event Title", "Off shows only the countdown",
                                "calendar.menuBarTitle", K::toggle(true)),
                        makeRow("calendar", C::Red, "Show Date in Icon",
                                "The Calendar and Next Meeting icons show today's month and day", "calendar.dateInIcon",
                                K::toggle(false)),
                    }),
        makeSection(
            "Keyboard Shortcuts",
            {
                makeRow("command", C::Red, "Open Calendar Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.calendar", K::shortcut("")),
                makeRow("video.fill", C::Green, "Join Meeting Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.joinMeeting", K::shortcut("")),
            }),
        makeSection("Full-Screen Meeting Alert",
                    {
                        makeRow("rectangle.inset.filled", C::Red, "Full-Screen Alert",
                                "Takes over every display with the meeting and a Join button — impossible to miss",
                                "calendar.fullScreenAlert", K::toggle(false)),
                        makeRow("alarm", C::Red, "Alert Timing", "", "calendar.alertTiming",
                                K::slider(0, 10, 1, " min before")),
                        makeRow("video.fill", C::Green, "Only Meetings with a Join Link",
                                "Skip events without a Zoom, Meet, Teams or other video link",
                                "calendar.alertOnlyWithLink", K::toggle(false)),
                        makeRow("eye", C::Blue, "Preview Alert", "Show a sample meeting alert now — Esc closes it", "",
                                K::button("Preview")),
                    }),
        makeSection("Permission",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("calendarAccess")),
                    }),
        makeSection("Connect Another Calendar",
                    {
                        makeRow("link", C::Purple, "Calendar Link or CalDAV",
                                "Add a read-only .ics link or a CalDAV account", "", K::navigate("calendar")),
                    }),
        makeSection("Calendars",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("calendars")),
                    }),
        makeSection("Next Event",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("upNext")),
                    }),
    };
}
