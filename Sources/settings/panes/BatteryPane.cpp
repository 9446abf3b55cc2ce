/*
 * Describes the Battery settings pane as a fixed list of sections, from live status and history
 * through alerts, charging, sounds and the charge limit to fans. A single function builds it all,
 * mixing rows that hold a setting under a key with rows that only show something or start an
 * action. The status and history areas are not described row by row: each is one placeholder row
 * whose dynamic kind carries a name for the content to put there.
 */
#include "settings/SettingsPanes.h"

// Rebuilds the whole list on each call and keeps nothing. The aliases C and K are local to the
// function, so the short names do not leak into other code. Search by key rather than by title
// when tracing a setting, since the two do not always match: "Charging Island" is stored under
// battery.islands, the sound rows use the prefix sound. instead of battery., and fan control uses
// fans.enabled.
QList<Section> SettingsPanes::batterySections() {
    using C = NamedColor;
    using K = RowKind;
    // Rows with an empty key hold no setting: the dynamic rows, the "Top Up" button and the
    // "Status" text, which starts as "Not installed". A std::nullopt title gives the first section
    // no heading. "Full Charge Level" and "Stop Charging At" share the range 50 to 100 but are
    // separate settings with defaults of 100 and 80. Sailing Mode counts in points below the
    // limit, as its text says, so the defaults of 80 and 5 describe a drift down to 75. In the
    // sound rows "None" is a default like any other name, here given to plugging in, unplugging
    // and a low accessory.
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("batteryStatus")),
                    }),
        makeSection("History",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("batteryHistory")),
                    }),
        makeSection(
            "Alerts",
            {
                makeRow("exclamationmark.triangle.fill", C::Orange, "Warn on Low Battery", "", "battery.warnLow",
                        K::toggle(true)),
                makeRow("exclamationmark.circle", C::Yellow, "Low Battery Threshold", "", "battery.lowThreshold",
                        K::slider(5, 50, 20, "%")),
                makeRow("flame.fill", C::Red, "Battery Drain Warnings",
                        "Warn when an app holds high CPU for minutes while unplugged", "battery.drainWarnings",
                        K::toggle(true)),
                makeRow("bolt.trianglebadge.exclamationmark.fill", C::Orange, "Draining on Charger",
                        "Warn when your computer uses more power than the charger gives, so the battery runs down "
                        "while plugged in",
                        "battery.drainOnCharger", K::toggle(true)),
                makeRow("battery.25percent", C::Orange, "Accessories Low Battery",
                        "Warn when a mouse, keyboard, iPhone, or iPad runs low", "battery.accessoriesLow",
                        K::toggle(true)),
            }),
        makeSection(
            "Charging",
            {
                makeRow("bolt.fill", C::Green, "Charging Island",
                        "A green battery and the time to 100% when you plug in", "battery.islands", K::toggle(true)),
                makeRow("powerplug", C::Gray, "Unplug Island", "Pill with the time left when you disconnect power",
                        "battery.unplugIsland", K::toggle(false)),
                makeRow("battery.100percent.bolt", C::Green, "Full Charge Island",
                        "Pill when the battery reaches the full-charge level — the cue to unplug", "battery.fullIsland",
                        K::toggle(false)),
                makeRow("checkmark.circle", C::Green, "Full Charge Level", "", "battery.fullLevel",
                        K::slider(50, 100, 100, "%")),
            }),
        makeSection("Appearance",
                    {
                        makeRow("rectangle.dashed", C::Purple, "Screen Glow",
                                "Flash a soft glow around the screen with low-battery and full-charge alerts",
                                "battery.screenGlow", K::toggle(false)),
                    }),
        makeSection(
            "Sounds",
            {
                makeRow("battery.25percent", C::Orange, "Low Battery", "", "sound.lowBattery", K::sound("Sosumi")),
                makeRow("bolt.fill", C::Green, "Plugged In", "", "sound.pluggedIn", K::sound("None")),
                makeRow("powerplug", C::Gray, "Unplugged", "", "sound.unplugged", K::sound("None")),
                makeRow("battery.100percent.bolt", C::Green, "Fully Charged", "", "sound.fullyCharged",
                        K::sound("Pop")),
                makeRow("keyboard", C::Blue, "Accessory Low", "", "sound.accessoryLow", K::sound("None")),
                makeRow("battery.100percent.bolt", C::Green, "Accessory Fully Charged", "", "sound.accessoryFull",
                        K::sound("Glass")),
            }),
        makeSection("Menu Bar",
                    {
                        makeRow("menubar.rectangle", C::Blue, "Battery in Menu Bar",
                                "iPhone-style battery with the percentage inside; click for all devices",
                                "battery.menuBar", K::toggle(false)),
                    }),
        makeSection(
            "Power",
            {
                makeRow("leaf.fill", C::Yellow, "Low Power Mode", "Changing it asks for your administrator password",
                        "battery.lowPowerMode", K::toggle(false)),
            }),
        makeSection("Charge Limit",
                    {
                        makeRow("battery.75percent", C::Green, "Limit Charging",
                                "Stop at a healthy level to slow battery wear. Asks for your password once.",
                                "battery.limit", K::toggle(false)),
                        makeRow("checkmark.circle", C::Green, "Stop Charging At", "", "battery.limitAt",
                                K::slider(50, 100, 80, "%")),
                        makeRow("wind", C::Blue, "Sailing Mode",
                                "Let the battery drift a few points below the limit before charging again",
                                "battery.sailing", K::slider(0, 20, 5, "%")),
                        makeRow("bolt.fill", C::Yellow, "Top Up to 100%",
                                "Charge to full once, for a long day away from power", "", K::button("Top Up")),
                        makeRow("info.circle", C::Gray, "Status", "", "", K::valueText("Not installed")),
                    }),
        makeSection(
            "Fans",
            {
                makeRow("fan.fill", C::Blue, "Fan Control (Beta)",
                        "Set fan speeds or a temperature curve. The computer's own thermal protection always stays "
                        "on.",
                        "fans.enabled", K::toggle(false)),
            }),
    };
}
