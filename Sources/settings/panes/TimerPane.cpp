/*
 * Describes the timer page from top to bottom, from the tab switch and quick access through
 * sounds, Pomodoro lengths, break reminders and app blocking to the end alarm. No timer runs here.
 * Rows made with K::dynamic, such as timerStatus and pomodoroStats, mark places to be filled by
 * name, while toggles, sliders and pickers bind a setting key to a starting value. The order is
 * part of the page's meaning, because some texts point to it: the blocking row speaks of apps
 * below, and the closing note of the lengths and mascot above.
 */
#include "settings/SettingsPanes.h"

// Several keys look alike and must not be mixed up. timer.repeat starts the countdown again at the
// same length, timer.alarmRepeat sets when the repeating alarm stops, and timer.autoContinue moves
// between focus and break without a tap. tab.timer is the same key the tabs page builds for its
// Timer row, so both must keep the same starting value, off. peek.timer is the hover controls' own
// switch and starts on, whereas qs.timerPeek on the tabs page belongs to the choice of quick
// settings.
QList<Section> SettingsPanes::timerSections() {
    using C = NamedColor;
    using K = RowKind;
    // The length sliders count in minutes: focus 5 to 90 starting at 25, break 1 to 30 at 5, long
    // break 5 to 60 at 15. The Start Pomodoro subtitle repeats the 25 and the 5 as fixed text, so
    // a new starting value must be changed there too. The two rows titled Every differ only in key
    // and starting value: breaks.standUpEvery, at 60, has to stay right under Stand Up, and
    // breaks.waterEvery, at 45, right under Drink Water. Moved away, an interval would read as
    // belonging to another reminder.
    return {
        makeSection("Tab",
                    {
                        makeRow("timer", C::Orange, "Timer Tab", "A live countdown on the notch", "tab.timer",
                                K::toggle(false)),
                        makeRow("sparkle", C::Orange, "Controls on Hover",
                                "Hover a running timer on the notch to pause it, add a minute or stop it", "peek.timer",
                                K::toggle(true)),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("timerStatus")),
                    }),
        makeSection(
            "Quick Access",
            {
                makeRow("command", C::Orange, "Start Pomodoro Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.pomodoro", K::shortcut("")),
                makeRow("timer", C::Orange, "Pomodoro Only", "Hide Standard mode and open directly to focus sessions",
                        "timer.pomodoroOnly", K::toggle(false)),
                makeRow("arrow.triangle.2.circlepath", C::Green, "Continue Automatically",
                        "Start each break and the next focus session without a tap", "timer.autoContinue",
                        K::toggle(false)),
            }),
        makeSection(
            "Focus Sounds",
            {
                makeRow("", C::Clear, "", "", "", K::dynamic("focusSounds")),
                makeRow("stop.circle", C::Gray, "Stop When Focus Ends", "", "focusSounds.stopWithFocus",
                        K::toggle(true)),
                makeRow("speaker.wave.2", C::Blue,
                        "Playback starts when you press Play and stops when your computer sleeps. Timed playback "
                        "fades out during its last 10 seconds.",
                        "", "", K::info()),
            }),
        makeSection("Quick Start",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("timerQuickStart")),
                        makeRow("brain.head.profile", C::Orange, "Start Pomodoro", "25 min focus, then 5 min break", "",
                                K::button("Start")),
                        makeRow("repeat", C::Orange, "Repeat Timer",
                                "When a timer ends, it starts again at the same length. Stops repeating while you're "
                                "away from your computer.",
                                "timer.repeat", K::toggle(false)),
                    }),
        makeSection(
            "Pomodoro Lengths",
            {
                makeRow("brain.head.profile", C::Orange, "Focus Length",
                        "Duration for new focus sessions; a running session keeps its time", "pomodoro.focus",
                        K::slider(5, 90, 25, " min")),
                makeRow("leaf.fill", C::Green, "Break Length", "", "pomodoro.break", K::slider(1, 30, 5, " min")),
                makeRow("bed.double.fill", C::Blue, "Long Break Length", "", "pomodoro.longBreak",
                        K::slider(5, 60, 15, " min")),
            }),
        makeSection("Pomodoro Stats",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("pomodoroStats")),
                    }),
        makeSection(
            "Break Reminders",
            {
                makeRow("info.circle", C::Blue, "No reminder comes until Break Reminders is switched on in All Tools.",
                        "", "", K::info()),
                makeRow("eye.fill", C::Green, "Look Away", "The 20-20-20 rule — rest your eyes on something far away",
                        "breaks.lookAway", K::toggle(false)),
                makeRow("figure.stand", C::Teal, "Stand Up", "A nudge to get out of the chair", "breaks.standUp",
                        K::toggle(false)),
                makeRow("clock", C::Gray, "Every", "", "breaks.standUpEvery", K::slider(15, 120, 60, " min")),
                makeRow("drop.fill", C::Blue, "Drink Water", "A hydration nudge between the other two", "breaks.water",
                        K::toggle(false)),
                makeRow("clock", C::Gray, "Every", "", "breaks.waterEvery", K::slider(15, 120, 45, " min")),
                makeRow("moon.zzz", C::Blue,
                        "Reminders stay quiet while the screen is locked, a Focus mode is on, the camera is "
                        "live, or you're already away from the computer.",
                        "", "", K::info()),
            }),
        makeSection(
            "Distraction Blocking",
            {
                makeRow("hand.raised.fill", C::Orange, "Block Apps While Focusing",
                        "Apps below get hidden — never quit — when they come forward during a focus phase",
                        "focus.blockApps", K::toggle(false)),
                makeRow("plus.square", C::Orange, "Add an App", "Nothing is blocked yet", "", K::button("Choose…")),
            }),
        makeSection(
            "Sound",
            {
                makeRow("bell.fill", C::Orange, "Play Sound When Timer Ends", "", "timer.endSound", K::sound("Glass")),
                makeRow("repeat", C::Orange, "Repeat Timer Alarm", "Choose when the repeating alarm stops",
                        "timer.alarmRepeat", K::picker({"Off", "Until Dismissed", "1 Minute", "5 Minutes"}, "Off")),
            }),
        makeSection("Mascot",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("mascot")),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("hand.point.up.left", C::Blue,
                                "Start a timer or Pomodoro right here, or from the Timer tab on the pill. The lengths "
                                "and mascot above are your Pomodoro defaults.",
                                "", "", K::info()),
                    }),
    };
}
