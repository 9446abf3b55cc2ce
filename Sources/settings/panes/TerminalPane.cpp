/*
 * Lists the terminal page's settings: whether its tab is shown, then font size, font and color
 * scheme, with a button row for getting a font.
 */
#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::terminalSections() {
    using C = NamedColor;
    using K = RowKind;
    // tab.terminal is written out in full but has the same form as the keys the tabs page builds
    // from its tab. prefix, so keep that form. Font size runs from 9 to 24 and starts at 13; its
    // unit brings a leading space, so the value reads "13 pt" and not "13pt".
    return {
        makeSection("Tab",
                    {
                        makeRow("apple.terminal.fill", C::Green, "Terminal Tab",
                                "Show the Terminal tab when the notch opens", "tab.terminal", K::toggle(false)),
                    }),
        makeSection(
            "Appearance & Font",
            {
                makeRow("textformat.size", C::Green, "Font Size", "", "terminal.fontSize", K::slider(9, 24, 13, " pt")),
                makeRow("textformat", C::Green, "Font", "Nerd Fonts draw Powerlevel10k and Starship prompts properly",
                        "terminal.font", K::picker({"Automatic", "SF Mono", "Menlo", "Monaco"}, "Automatic")),
                makeRow("exclamationmark.triangle.fill", C::Orange, "No Nerd Font Installed",
                        "Themed prompts will show boxes until one is installed", "", K::button("Get a Font")),
                makeRow("paintpalette.fill", C::Green, "Color Scheme", "Text and background colors", "terminal.scheme",
                        K::picker({"System", "Dark", "Light", "Solarized", "Dracula"}, "System")),
            }),
    };
}
