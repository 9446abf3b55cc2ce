/*
 * Lays out the stocks page as two placeholder rows, known by the names stocks and stockSearch,
 * followed by one ordinary switch for company logos.
 */
#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::stocksSections() {
    using C = NamedColor;
    using K = RowKind;
    // The dynamic rows carry only a name, so whatever fills them must use the same two strings.
    // The logo switch starts on, and its subtitle promises where logos come from, so a change to
    // the fetching must change that text too.
    return {
        makeSection("Your Stocks",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("stocks")),
                    }),
        makeSection("Add Stock",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("stockSearch")),
                    }),
        makeSection("Appearance",
                    {
                        makeRow("building.2.crop.circle", C::Green, "Company Logos",
                                "Fetch each company's logo from its own website. Off: a lettered tile, drawn locally. "
                                "Logos are never fetched from a third-party service.",
                                "stocks.logos", K::toggle(true)),
                    }),
    };
}
