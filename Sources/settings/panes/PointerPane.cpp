/*
 * Describes the settings page for pointer looks and behaviour: a style choice, on-screen effects,
 * idle hiding and text actions. A single function returns the fixed sections, and the rows that
 * edit something carry an id starting with "pointer.". The note at the top has no id and tells the
 * user that the page depends on a switch in All Tools.
 */
#include "settings/SettingsPanes.h"

// The effects and text actions start off and the size starts at 1, so a fresh setup leaves the
// pointer as the system draws it.
QList<Section> SettingsPanes::pointerSections() {
    using C = NamedColor;
    using K = RowKind;
    // The theme entries end in a bar, but the starting value is written without it: "System|" in
    // the list, "System" as the choice. Keep that difference when adding or renaming a style. The
    // theme row leaves its icon and texts empty and relies on the cards alone. Trail and idle
    // hiding have no separate switch; "Off" is one of their options and also the starting one, so
    // removing it would leave no way to turn them off here.
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("info.circle", C::Blue,
                                "Nothing on this page shows until Pointer Styles is switched on in All Tools.", "", "",
                                K::info()),
                    }),
        makeSection("Style",
                    {
                        makeRow("", C::Clear, "", "", "pointer.theme",
                                K::cards({"System|", "Snow|", "Accent|", "Amber|", "Frost|", "Neon|", "Candy|",
                                          "Aurora|", "Sunset|", "Retro|"},
                                         "System")),
                        makeRow("arrow.up.left.and.arrow.down.right", C::Red, "Pointer Size",
                                "Not available on Linux: other programs' pointers keep the size the desktop sets",
                                "pointer.size", K::slider(1, 4, 1, "×")),
                    }),
        makeSection("Effects",
                    {
                        makeRow("circle.dashed", C::Red, "Click Ripples",
                                "A ring spreads from every click — a double ring for right clicks", "pointer.ripples",
                                K::toggle(false)),
                        makeRow("circle.circle", C::Red, "Pointer Halo",
                                "A soft ring follows the pointer and squeezes when you press", "pointer.halo",
                                K::toggle(false)),
                        makeRow("sparkles", C::Red, "Trail",
                                "Draw a trail behind the moving pointer; paused in Low Power Mode or Reduce Motion",
                                "pointer.trail", K::picker({"Off", "Comet", "Sparkles", "Rainbow"}, "Off")),
                        makeRow("light.max", C::Red, "Spotlight",
                                "Hold Ctrl+Alt to dim everything except the area around the pointer",
                                "pointer.spotlight", K::toggle(false)),
                    }),
        makeSection("Visibility",
                    {
                        makeRow("cursorarrow.slash", C::Red, "Hide Pointer When Idle",
                                "Hide the pointer after it rests, in any app — handy for films in a browser.",
                                "pointer.hideIdle", K::picker({"Off", "3 Seconds", "5 Seconds", "10 Seconds"}, "Off")),
                    }),
        makeSection("Text",
                    {
                        makeRow("character.cursor.ibeam", C::Red, "Text Actions",
                                "Select text in any app to copy, search, look up or translate it",
                                "pointer.textActions", K::toggle(false)),
                    }),
    };
}
