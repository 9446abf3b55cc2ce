/*
 * Describes the page for adding and managing search engines. It opens with four fixed instruction
 * steps and then leaves the form and the three engine lists to dynamic rows, each found by its
 * key. No row here has an id, so the page itself declares no stored setting.
 */
#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::quickSearchSections() {
    using C = NamedColor;
    using K = RowKind;
    // The steps carry their number in the icon name, so reordering them means renumbering the
    // icons too. The %@ mark stands where the typed words go: a results address ending in q=test
    // is saved as q=%@. It is plain text here and no formatting call touches it.
    return {
        makeSection(
            "How to Add an Engine",
            {
                makeRow("1.circle", C::Blue, "Search for something on the site",
                        "Anything will do — search for \"test\" on the site you want to add.", "", K::valueText("")),
                makeRow("2.circle", C::Blue, "Copy the results page's address",
                        "From the browser's address bar, once the results are showing.", "", K::valueText("")),
                makeRow("3.circle", C::Blue, "Replace what you searched for with %@",
                        "https://example.com/search?q=test → https://example.com/search?q=%@ · that is the "
                        "only edit.",
                        "", K::valueText("")),
                makeRow("4.circle", C::Blue, "Give it a shortcut (optional)",
                        "Typing the shortcut then a space sends one search there without changing the engine "
                        "you picked — \"gh lumbra\" goes to GitHub.",
                        "", K::valueText("")),
            }),
        makeSection("Add an Engine",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("addEngine")),
                    }),
        makeSection("Your Engines",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("engines")),
                    }),
        makeSection("Start From an Example",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("exampleEngines")),
                    }),
        makeSection("Built In",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("builtInEngines")),
                    }),
    };
}
