#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// Each knock picker lists its own default first, then the other actions in the usual order.
RowKind knockAction(const QString& def) {
    QStringList options = {"Nothing", "Open Notch", "Play/Pause", "Lock Screen", "Screenshot"};
    options.removeOne(def);
    options.prepend(def);
    return RowKind::picker(options, def);
}

} // namespace

QList<Section> SettingsPanes::knockSections() {
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("hand.tap.fill", Red, "Knock to Control",
                                "Knock on your computer or tap a modifier key — once, twice or three times — to run an "
                                "action",
                                "knock.enabled", RowKind::toggle(false)),
                        makeRow("dot.radiowaves.left.and.right", Red, "Listen For",
                                "Chassis knocks use the motion sensor; modifier taps use the keyboard", "knock.source",
                                RowKind::segmented({"Chassis", "Trackpad", "Modifier Key"}, "Chassis")),
                        makeRow("dial.medium", Red, "Sensitivity", "Higher values react to lighter knocks",
                                "knock.sensitivity", RowKind::slider(0, 1, 0.7, "")),
                        makeRow("1.circle", Red, "Single Knock", "", "knock.single", knockAction("Open Notch")),
                        makeRow("2.circle", Red, "Double Knock", "", "knock.double", knockAction("Lock Screen")),
                        makeRow("3.circle", Red, "Triple Knock", "", "knock.triple", knockAction("Nothing")),
                    }),
        makeSection("See What the Sensor Feels", {makeRow("", Clear, "", "", "", RowKind::dynamic("knockMeter"))}),
    };
}
