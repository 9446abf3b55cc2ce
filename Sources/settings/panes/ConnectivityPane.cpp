#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::connectivitySections() {
    using C = NamedColor;
    using K = RowKind;
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("connectivityStatus")),
                    }),
        makeSection("Notifications",
                    {
                        makeRow("dot.radiowaves.left.and.right", C::Green, "Connect & Disconnect Alerts", "",
                                "devices.enabled", K::toggle(true)),
                        makeRow("battery.100percent.bolt", C::Green, "Accessory Fully Charged",
                                "Show a popup when a mouse, keyboard, iPhone or iPad reaches 100%",
                                "devices.fullyCharged", K::toggle(false)),
                    }),
        makeSection("Network",
                    {
                        makeRow("chart.bar.fill", C::Blue, "Network Traffic History",
                                "Keep Wi-Fi and Ethernet totals on this computer for up to a year. Time asleep isn't "
                                "counted.",
                                "network.history", K::toggle(true)),
                        makeRow("", C::Clear, "", "", "", K::dynamic("networkTotals")),
                        makeRow("trash", C::Red, "Clear Network History", "", "", K::button("Clear…")),
                        makeRow("info.circle", C::Blue,
                                "History samples Ethernet and Wi-Fi counters once a minute while awake. It is an "
                                "observed estimate, not a billing meter; addresses, networks and websites are never "
                                "recorded.",
                                "", "", K::info()),
                    }),
        makeSection("Actions",
                    {
                        makeRow("arrow.clockwise", C::Orange, "Refresh Audio Devices", "", "", K::button("Refresh")),
                        makeRow("dot.radiowaves.left.and.right", C::Blue, "Manage Bluetooth Devices", "", "",
                                K::button("Open Settings")),
                    }),
    };
}
