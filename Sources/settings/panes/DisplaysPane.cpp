#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::displaysSections() {
    using C = NamedColor;
    using K = RowKind;
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("display.2", C::Teal, "Choose Display", "Pick the display the notch lives on", "",
                                K::navigate("behavior")),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("display", C::Blue, "Display Controls",
                                "Brightness, Extra Dim and refresh rate for every display, built-in included. External "
                                "displays need DDC/CI support and access to their I2C bus.",
                                "displays.ddc", K::toggle(false)),
                        makeRow("sun.max.circle", C::Blue, "Brightness Keys Control External Displays",
                                "The brightness keys change external displays along with the built-in one",
                                "displays.keysControlExternal", K::toggle(true)),
                        makeRow("info.circle", C::Blue, "Needs Brightness Popup, which handles the brightness keys", "",
                                "", K::info()),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("sun.max.fill", C::Orange, "Extra Brightness",
                                "Pushes the screen brighter than its usual maximum, on displays that can. Uses more "
                                "battery and makes the computer warmer.",
                                "displays.extraBrightness", K::toggle(false)),
                    }),
    };
}
