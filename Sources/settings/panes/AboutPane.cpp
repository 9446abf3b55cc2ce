/*
 * Returns the About page as plain data: a list of sections whose rows give an icon, a color, texts
 * and a kind. Nothing is drawn or run here; a button row only carries its label.
 */
#include "settings/SettingsPanes.h"

// The rows hold no settings: the key argument is an empty string throughout, as they are actions,
// fixed text or a dynamic row.
QList<Section> SettingsPanes::aboutSections() {
    using C = NamedColor;
    using K = RowKind;
    // The first section has nullopt for a title and one row without icon or text, since its
    // content is named by the id "aboutHeader"; that id must match the code that supplies the
    // content. Button labels repeat (Show three times, Start twice), so a label alone does not
    // tell which row was pressed.
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("aboutHeader")),
                    }),
        makeSection(
            "Insights",
            {
                makeRow("sparkles", C::Purple, "Lumbra Wrapped", "What you used this month", "", K::button("Show")),
                makeRow("scroll", C::Orange, "Monthly Receipt", "Last month in the notch, itemized", "",
                        K::button("Show")),
                makeRow("square.and.arrow.up", C::Blue, "Share Your Stats",
                        "Copies your Wrapped card — nothing is posted for you", "", K::button("Copy")),
            },
            /*collapsible=*/true),
        makeSection("App",
                    {
                        makeRow("play.circle", C::Blue, "Replay Feature Tour",
                                "A guided walk through every feature, on the real notch", "", K::button("Start")),
                        makeRow("questionmark.circle", C::Teal, "Settings Guide",
                                "A walk through every page and what it customizes", "", K::button("Start")),
                        makeRow("sparkles", C::Purple, "What's New", "", "", K::button("Show")),
                        makeRow("internaldrive", C::Gray, "Clear Cache",
                                "Rebuildable data — staged files, usage history and downloaded artwork", "",
                                K::button("Clear")),
                        makeRow("arrow.counterclockwise.circle", C::Red, "Reset All Settings",
                                "Puts every preference back to its default", "", K::button("Reset…")),
                    }),
        makeSection("Credits",
                    {
                        makeRow("hammer", C::Orange, "Built with", "", "",
                                K::valueText("Qt Widgets · Qt Gui · Qt Core · Qt Concurrent · Qt Network · Qt D-Bus · "
                                             "Qt Charts · Qt Multimedia")),
                        makeRow("music.note", C::Red, "Inspired by", "", "", K::valueText("Quondel")),
                    }),
    };
}
