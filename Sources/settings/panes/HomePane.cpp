#include "core/HomeCardCatalog.h"
#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// The first five catalogue cards are the default grid, so only the others get an add row.
constexpr int kDefaultCardCount = 5;

QList<Row> addCardRows() {
    QList<Row> rows;
    for (const HomeCardEntry& card : homeCardCatalog().mid(kDefaultCardCount))
        rows << makeRow(card.icon, Teal, card.title, card.subtitle, "home.cards", RowKind::addCard(card.id));
    return rows;
}

Row widgetRow(QString icon, QString title, QString subtitle, QString id) {
    return makeRow(std::move(icon), Teal, std::move(title), std::move(subtitle), "widget." + id,
                   RowKind::toggle(false));
}

} // namespace

QList<Section> SettingsPanes::homeSections() {
    return {
        makeSection("Preview", {makeRow("", Clear, "", "", "home.cards", RowKind::homePreview())}),
        makeSection("Arrange",
                    {
                        makeRow("hand.tap", Teal, "Arrange in the Notch",
                                "Press and hold any card, then drag to reorder — the grid's edges resize them", "",
                                RowKind::button("Open")),
                    }),
        makeSection(
            "Grid",
            {
                makeRow("rectangle.split.3x1.fill", Teal, "Columns", "Auto sizes the grid to the number of cards",
                        "home.columns", RowKind::segmented({"Auto", "1", "2", "3", "4"}, "Auto")),
            }),
        makeSection("Card Size",
                    {
                        makeRow("arrow.left.and.right", Teal, "Minimum Card Width",
                                "Wider cards can make Home and its panel wider", "home.cardWidth",
                                RowKind::slider(200, 400, 260, " pt")),
                        makeRow("arrow.up.and.down", Teal, "Minimum Card Height",
                                "Cards may grow to fit their contents and available space", "home.cardHeight",
                                RowKind::slider(120, 300, 152, " pt")),
                        makeRow("rectangle.dashed", Blue,
                                "Cards can't go smaller than the busiest one on Home needs to stay readable.", "", "",
                                RowKind::info()),
                    }),
        makeSection("Add a Card", addCardRows()),
        makeSection("Weather",
                    {
                        makeRow("", Clear, "", "", "weather.city",
                                RowKind::field("City (optional) — leave empty to use your current location")),
                        makeRow("location.fill", Green, "Location", "Allowed — local weather is available", "",
                                RowKind::button("Manage")),
                        makeRow("info.circle", Blue,
                                "Weather shows on the Home tab next to your music and next event. Enter a city to use "
                                "weather without Location access.",
                                "", "", RowKind::info()),
                    }),
        makeSection(
            "Desktop Widgets",
            {
                widgetRow("clock.fill", "Clock", "An analog clock face", "clock"),
                widgetRow("textformat.123", "Digital Clock", "Time and date in big numbers", "digitalClock"),
                widgetRow("globe", "World Clock", "The time in the cities from your World Clock list", "worldClock"),
                widgetRow("calendar", "Calendar", "Today's date and what's left on the calendar", "calendar"),
                widgetRow("calendar.badge.clock", "Month", "The month at a glance, with what's coming up", "month"),
                widgetRow("cloud.sun.fill", "Weather", "Conditions and the next hours", "weather"),
                widgetRow("sunrise.fill", "Sunrise & Sunset", "Today's daylight, and when the sun next rises or sets",
                          "sun"),
                widgetRow("music.note", "Now Playing", "Artwork, controls and progress", "nowPlaying"),
                widgetRow("checklist", "Reminders", "What's due, tick it off from the desktop", "reminders"),
                widgetRow("note.text", "Note", "The note from your Home tab", "notes"),
                widgetRow("chart.xyaxis.line", "Stocks", "Your watchlist with the day's shape", "stocks"),
                widgetRow("battery.75percent", "Batteries", "This computer, headphones and other Bluetooth devices",
                          "batteries"),
                widgetRow("gauge.with.dots.needle.50percent", "System", "CPU, memory, storage and temperature",
                          "system"),
                widgetRow("hourglass", "Screen Time", "Where today went, app by app", "screenTime"),
                widgetRow("figure.walk", "Activity", "Your move, type and focus rings", "activity"),
                widgetRow("timer", "Timer", "The countdown, with start and stop", "timer"),
                widgetRow("photo", "Photo", "A photo, or a folder that changes every half hour", "photo"),
                makeRow("hand.draw", Blue, "Drag a widget to move it. Right-click one to remove it.", "", "",
                        RowKind::info()),
            }),
        makeSection("Saved Links",
                    {
                        makeRow("", Clear, "", "", "links.newName", RowKind::field("Link Name")),
                        makeRow("", Clear, "", "", "links.newURL", RowKind::field("https://example.com")),
                        makeRow("link", Blue, "No saved links yet. Add one above.", "", "", RowKind::info()),
                    }),
        makeSection("Color Tools",
                    {
                        makeRow("doc.on.doc", Purple, "Copy Format", "", "colors.format",
                                RowKind::picker({"HEX", "RGB", "HSL", "SwiftUI", "NSColor"}, "HEX")),
                        makeRow("eyedropper", Purple, "Pick a Color", "", "", RowKind::button("Pick a Color")),
                    }),
        makeSection("Reset",
                    {
                        makeRow("arrow.uturn.backward", Gray, "Reset Home",
                                "Back to Now Playing, Weather, Camera and Up Next", "", RowKind::button("Reset…")),
                    }),
    };
}
