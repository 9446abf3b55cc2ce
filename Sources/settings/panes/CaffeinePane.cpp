/*
 * Describes the Caffeine settings pane as one fixed list: a status area, the toggles for staying
 * awake, a choice of durations and a closing hint.
 */
#include "settings/SettingsPanes.h"

// Builds a new list on each call and keeps no state. The three toggles start off, so sleep
// prevention, the closed-lid rule and the Bluetooth disconnect are all opt-in.
QList<Section> SettingsPanes::caffeineSections() {
    using C = NamedColor;
    using K = RowKind;
    // Three sections pass std::nullopt because they need no heading; only "Quick Durations" has
    // one. The dynamic rows leave icon, texts and key empty and carry just a name, caffeineStatus
    // or caffeineDurations. Info rows put their whole message in the title argument.
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("caffeineStatus")),
                    }),
        makeSection(
            std::nullopt,
            {
                makeRow("cup.and.saucer.fill", C::Yellow, "Caffeine", "Prevent your computer from sleeping",
                        "caffeine.on", K::toggle(false)),
                makeRow("laptopcomputer", C::Orange, "Stay Awake with the Lid Closed",
                        "While Caffeine is on, a closed laptop keeps working · asks for your password once",
                        "caffeine.lidClosed", K::toggle(false)),
                makeRow("computermouse", C::Blue, "Disconnect Mouse and Keyboard",
                        "When the lid closes, Bluetooth mice, keyboards and trackpads disconnect so they stop "
                        "draining. Headphones stay connected.",
                        "caffeine.disconnectInput", K::toggle(false)),
                makeRow("lock.shield", C::Blue,
                        "Closing the lid sleeps a laptop whatever Caffeine does. Only an administrator can "
                        "change that, so Lumbra asks for your password once and adds a rule that allows this one "
                        "setting and nothing else. Turning this off removes the rule.",
                        "", "", K::info()),
            }),
        makeSection("Quick Durations",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("caffeineDurations")),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("hand.point.up.left", C::Blue,
                                "Long-press Caffeine on the pill to pick a duration without opening Settings.", "", "",
                                K::info()),
                    }),
    };
}
