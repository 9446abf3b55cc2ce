/*
 * Lists the Activity page's tracking switches, a clearing action and two display switches as
 * sections of rows.
 */
#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::activitySections() {
    using C = NamedColor;
    using K = RowKind;
    // activity.enabled starts off and screenTime.enabled on; they are separate settings. The All
    // Tools page shows the state of both through these same keys, so a renamed key has to change
    // there too. The clear row has an empty key because it acts and stores no value.
    return {
        makeSection(
            "Tracking",
            {
                makeRow("figure.walk", C::Green, "Activity Tracking",
                        "Count clicks, keystrokes and mouse distance on this computer, in an Activity tab",
                        "activity.enabled", K::toggle(false)),
                makeRow("hourglass", C::Indigo, "Screen Time", "Time spent in each app while you're at the computer",
                        "screenTime.enabled", K::toggle(true)),
                makeRow("trash", C::Red, "Clear Screen Time History",
                        "Forget every app's recorded time on this computer", "", K::button("Clear…")),
            }),
        makeSection(
            "Visibility",
            {
                makeRow("circle.circle", C::Purple, "Show Rings in the Notch",
                        "A three-ring glance beside the collapsed notch", "activity.ringsInNotch", K::toggle(false)),
                makeRow("globe", C::Purple, "Show Floating Orb", "A standalone widget floating above all windows",
                        "activity.orb", K::toggle(false)),
            }),
    };
}
