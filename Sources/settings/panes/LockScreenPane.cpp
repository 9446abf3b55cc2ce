/*
 * Describes the lock screen settings page as a list of sections filled with rows, rebuilt from
 * literals on each call. Rows that hold a setting pass a "lockScreen." id together with the kind
 * of control and the value it starts with, while buttons, the link and the note pass an empty id.
 * The per-card switches go through a small helper so that their ids share one prefix. Nothing here
 * reads or stores a value; the code hands back plain descriptions.
 */
#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// Builds the switch for one lock screen card. The caller passes just the last part of the id, and
// the helper puts the shared prefix in front: "timer" becomes "lockScreen.card.timer" and "upNext"
// becomes "lockScreen.card.upNext". Passing a full id would double the prefix, and changing the
// prefix renames the setting of every card at once. The last argument is the state the switch
// starts in.
Row cardRow(QString icon, NamedColor color, QString title, QString subtitle, QString id, bool on) {
    // The strings arrive by value, so they can be moved on instead of copied; each is moved once
    // and not read afterwards. The id is joined rather than moved, and the join works because one
    // side is already a QString.
    return makeRow(std::move(icon), color, std::move(title), std::move(subtitle), "lockScreen.card." + id,
                   RowKind::toggle(on));
}

} // namespace

// The bare colour names such as Green and Indigo come from the using enum line above, so a new
// enumerator is usable here at once, but a local name that matches one would hide it.
QList<Section> SettingsPanes::lockScreenSections() {
    // Order matters, since the lists keep the order written here. Seven cards start on and five
    // start off: Up Next, Activity Rings, Sunrise & Sunset, Stocks and World Clock. The titles
    // switch sits among the cards but calls makeRow directly, because cardRow would turn its id
    // into "lockScreen.card.showTitles"; it starts off so that event names stay hidden until the
    // user agrees. The vertical slider runs from 0 to 100 and starts at 35. Long subtitles are
    // split into adjacent literals, which join with nothing between them, so each piece must carry
    // its own space at the seam.
    return {
        makeSection(
            "Pill",
            {
                makeRow("lock.display", Green, "Show on Lock Screen",
                        "Keep the pill visible while locked or in screen saver. The lock screen's clock "
                        "may sit right under the notch, and the pill can cover it.",
                        "lockScreen.showPill", RowKind::toggle(false)),
                makeRow("lock.fill", Indigo, "Lock & Unlock Island", "Show the lock pill while the computer is locked",
                        "lockScreen.island", RowKind::toggle(true)),
                makeRow("lock.open.fill", Blue, "Show Unlock Animation",
                        "Briefly show an open lock in the pill when you unlock", "lockScreen.unlockAnimation",
                        RowKind::toggle(false)),
                makeRow("speaker.wave.2.fill", Orange, "Lock Sounds",
                        "Play a sound when the computer locks and unlocks", "lockScreen.sounds", RowKind::toggle(true)),
                makeRow("music.note", Orange, "Lock Sound", "", "lockScreen.lockSound", RowKind::sound("Default")),
                makeRow("music.note", Blue, "Unlock Sound", "", "lockScreen.unlockSound", RowKind::sound("Blow")),
            }),
        makeSection(
            "Widget",
            {
                makeRow("lock.display", Indigo, "Lock Screen Widget",
                        "Show a clock, date, battery and now-playing card while the screen is locked",
                        "lockScreen.widgets", RowKind::toggle(true)),
                makeRow("rectangle.3.group", Indigo, "Layout",
                        "Cards gives each widget its own card. Single Strip puts them all on one line — icon "
                        "and value only, the way a menu bar reads",
                        "lockScreen.layout", RowKind::segmented({"Cards", "Single Strip"}, "Cards")),
                makeRow("arrow.left.and.right.square", Indigo, "Horizontal Position",
                        "Push the cards to one side so they clear the login field", "lockScreen.hPos",
                        RowKind::segmented({"Left", "Center", "Right"}, "Center")),
                makeRow("arrow.up.and.down", Indigo, "Vertical Position",
                        "Move within the space between the clock and login controls", "lockScreen.vPos",
                        RowKind::slider(0, 100, 35, "%")),
                makeRow("eye", Indigo, "Preview Layout",
                        "Draw the widgets full-screen so you can place them without locking the computer. Press "
                        "Close to dismiss",
                        "", RowKind::button("Preview")),
            }),
        makeSection(std::nullopt, {makeRow("paintbrush", Gray, "Card Style", "", "", RowKind::navigate("appearance"))}),
        makeSection(
            "Cards",
            {
                cardRow("music.note", Red, "Now Playing Card", "The player with album art and transport controls",
                        "nowPlaying", true),
                cardRow("timer", Orange, "Timer Card", "Countdown for a running timer", "timer", true),
                cardRow("calendar", Red, "Up Next", "Your next calendar event", "upNext", false),
                cardRow("checklist", Orange, "Reminders Card", "Reminders that are due", "reminders", true),
                cardRow("moon.fill", Purple, "Focus Card", "The Focus mode that's currently on", "focus", true),
                cardRow("cloud.sun.fill", Cyan, "Weather Card", "Local conditions on the lock screen", "weather", true),
                cardRow("battery.100percent", Green, "Battery Card", "Charge level and charging state", "battery",
                        true),
                cardRow("airpods", Blue, "Device Batteries", "Connected Bluetooth devices", "devices", true),
                cardRow("figure.walk", Green, "Activity Rings", "Your move, type and focus rings", "activity", false),
                cardRow("sunrise.fill", Orange, "Sunrise & Sunset", "When the sun next rises or sets", "sun", false),
                cardRow("chart.xyaxis.line", Green, "Stocks", "The first stock on your watchlist", "stocks", false),
                cardRow("globe", Teal, "World Clock", "The time in the first city on your World Clock list",
                        "worldClock", false),
                makeRow("eye", Indigo, "Show Event and Reminder Titles",
                        "Anyone at your locked computer can read them. Off, the cards show only the time",
                        "lockScreen.showTitles", RowKind::toggle(false)),
                makeRow("arrow.uturn.backward", Gray, "Reset Card Order",
                        "Put the cards back in the order Lumbra ships with", "", RowKind::button("Reset")),
                makeRow("cloud.sun.fill", Blue, "The weather location is set on the Home page", "", "",
                        RowKind::info()),
            }),
        makeSection("Troubleshooting",
                    {
                        makeRow("doc.on.clipboard", Gray, "Copy Lock Screen Report",
                                "Pill in the wrong place while locked? Lock once, unlock, then copy this and send it.",
                                "", RowKind::button("Copy")),
                    }),
    };
}
