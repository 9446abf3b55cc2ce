/*
 * Builds the Appearance settings pane as plain data: sections with a title, holding rows made of
 * an icon, a color, texts, a setting key and a control kind with its default. Nearly all of it is
 * written out in one nested list in appearanceSections. The header button rows differ: they come
 * from a constant table that minimalHeaderButtonRows walks, handing each entry to
 * minimalButtonRow, while the tab rows arrive ready-made from minimalTabRows. The code here keeps
 * no state between calls and passes defaults rather than current values, so the order of calls
 * does not matter.
 */
#include "settings/SettingsPanes.h"

using enum NamedColor;

namespace {

// The panel header's buttons that Minimal Layout can keep, in display order.
struct HeaderButton {
    // Icon name for the row. The three strings share one type and are filled by position, so
    // swapping two of them in an entry still compiles and only shows at run time as a wrong icon,
    // title or id.
    const char* icon;
    // The wording the user reads. It is stored apart from the id, so a title can be reworded
    // without touching the id.
    const char* title;
    // Short identifier passed on beside the title. It is not derived from the title: "Scan QR Code
    // Button" goes with qr and "Command Palette Button" with palette. No id occurs twice in the
    // table, and a new entry should keep it that way, or two rows would claim the same button.
    const char* id;
    // Passed through unchanged as the last argument of minimalButtonRow; nothing here branches on
    // it. It is true for timer, scrollShot, qr, dictation and palette, and false for the other
    // entries. Being the last member, it falls back to false if an entry leaves it out, because
    // aggregate initialization zeroes missing members.
    bool addsToFull;
};

// The entry order is the order in which the rows are built, from battery first to lock last, so
// moving a line moves its row. The array length is deduced, so a new button needs only a new line
// here and no count to update. The entries hold pointers to string literals, which live as long as
// the program, so the table needs no construction at startup and no cleanup.
constexpr HeaderButton kHeaderButtons[] = {
    {"battery.100percent", "Battery Button", "battery", false},
    {"shazam.logo", "Identify Song", "identifySong", false},
    {"gauge.with.dots.needle.50percent", "System Stats", "stats", false},
    {"network", "Ports Button", "ports", false},
    {"stopwatch", "Stopwatch Button", "stopwatch", false},
    {"timer", "Timer Button", "timer", true},
    {"brain.head.profile", "Pomodoro Button", "pomodoro", false},
    {"camera.viewfinder", "Screenshot Button", "screenshot", false},
    {"arrow.up.and.down.square", "Scrolling Screenshot Button", "scrollShot", true},
    {"record.circle", "Record Button", "record", false},
    {"qrcode.viewfinder", "Scan QR Code Button", "qr", true},
    {"eyedropper", "Color Picker Button", "colorPicker", false},
    {"mic.fill", "Microphone Mute Button", "micMute", false},
    {"waveform", "Dictation Button", "dictation", true},
    {"web.camera", "Camera Button", "camera", false},
    {"lock.shield", "Privacy Mode Button", "privacy", false},
    {"speaker.wave.2.fill", "Volume Button", "volume", false},
    {"command", "Command Palette Button", "palette", true},
    {"cup.and.saucer.fill", "Caffeine Button", "caffeine", false},
    {"keyboard", "Clean Keyboard Button", "cleanKeyboard", false},
    {"pin.fill", "Pin Button", "pin", false},
    {"lock.fill", "Lock Screen Button", "lock", false},
};

// Turns the table into one row per entry, in table order, for the "Header Buttons" section of
// appearanceSections. A fresh list is built on each call and returned by value, so a caller may
// change its copy without affecting a later call.
QList<Row> minimalHeaderButtonRows() {
    QList<Row> rows;
    // The fields go across in the order they are declared: icon, title, id, flag. The timer entry,
    // for example, becomes minimalButtonRow("timer", "Timer Button", "timer", true). The entry is
    // taken by const reference because the table is constexpr and must not be modified.
    for (const HeaderButton& b : kHeaderButtons) rows << minimalButtonRow(b.icon, b.title, b.id, b.addsToFull);
    return rows;
}

} // namespace

QList<Section> SettingsPanes::appearanceSections() {
    // Row arguments run icon, color, title, subtitle, key, kind. Info and button rows hold no
    // value, so their key is empty. Sliders take minimum, maximum, default and unit: slider(50,
    // 150, 100, "%") runs from 50 to 150 and starts at 100. Segmented, picker and card kinds name
    // their default by text, so renaming an option means changing the default too. Card entries
    // join name and description with "|", while the default gives the name alone, as in
    // "Graphite". The units " pt" and "%" differ in the leading space because the spacing belongs
    // to the string.
    return {
        makeSection("Pill",
                    {
                        makeRow("rectangle.topthird.inset.filled", Purple, "Shape", "", "pill.shape",
                                RowKind::segmented({"Pill", "Notch"}, "Notch")),
                        makeRow("arrow.left.and.right", Orange, "Closed Pill Size",
                                "Scale the closed pill. The open panel's size is set below.", "pill.scale",
                                RowKind::slider(50, 150, 100, "%")),
                        makeRow("arrow.up.and.down", Teal, "Pill Height Adjustment",
                                "Make the closed pill and live activities taller, to line up with your notch",
                                "pill.heightAdjust", RowKind::slider(0, 20, 0, " pt")),
                    }),
        makeSection(
            "Material",
            {
                makeRow("drop.fill", Blue, "Glass Surfaces",
                        "Blur the desktop behind the panel and cards, with a highlighted edge", "glass.enabled",
                        RowKind::toggle(false)),
                makeRow("circle.lefthalf.filled", Blue, "Panel Translucency",
                        "Higher values let more of the desktop show through", "glass.translucency",
                        RowKind::slider(0, 100, 100, "%")),
                makeRow("", Clear, "", "", "glass.material",
                        RowKind::cards({"Graphite|Neutral dark with a soft blur",
                                        "Onyx|Darkest — the desktop barely reads through",
                                        "Carbon|Deep charcoal for bright desktops", "Frost|Lighter frosted pane",
                                        "Satin|Soft glass between Graphite and Frost",
                                        "Mist|Bright frost — best over dark wallpapers",
                                        "Clear|Clear glass with a dark backdrop"},
                                       "Graphite")),
                makeRow("info.circle", Blue,
                        "Each swatch is the real material at your current translucency. Looks change the "
                        "expanded panel, not the black resting pill.",
                        "", "", RowKind::info()),
            }),
        makeSection(
            "Clock",
            {
                makeRow("clock.fill", Blue, "Clock on the Closed Pill",
                        "Time and date at rest on displays with no notch", "clock.enabled", RowKind::toggle(false)),
                makeRow("textformat.abc", Gray, "Clock Shows",
                        "12 or 24-hour follows the Time Format setting in General", "clock.shows",
                        RowKind::picker({"Time and Date", "Time", "Date"}, "Time and Date")),
                makeRow("calendar", Gray, "Date Format", "How the date reads on the pill", "clock.dateFormat",
                        RowKind::picker({"Tue, 27 Oct", "27 Oct", "Tuesday", "27/10"}, "Tue, 27 Oct")),
                makeRow("rectangle.split.2x1", Gray, "Show with Activities",
                        "Keeps the clock beside music, timers and other activities", "clock.withActivities",
                        RowKind::toggle(false)),
            }),
        makeSection("Expanded Panel",
                    {
                        makeRow("arrow.left.and.right.square", Blue, "Panel Width",
                                "Preferred width; the panel stays within the display", "panel.width",
                                RowKind::slider(400, 1000, 400, " pt")),
                        makeRow("arrow.up.left.and.arrow.down.right", Blue, "Panel Sizing",
                                "Tabs size themselves to their content, up to the maximum height below", "panel.sizing",
                                RowKind::segmented({"Fixed Size", "Fit Content"}, "Fit Content")),
                        makeRow("arrow.up.and.down.square", Blue, "Maximum Height",
                                "As tall as a tab may grow; short tabs still come out short", "panel.maxHeight",
                                RowKind::slider(200, 800, 500, " pt")),
                        makeRow("arrow.down.right.and.arrow.up.left", Blue, "Use Compact Size",
                                "Shrink the panel back to its smallest footprint", "", RowKind::button("Compact")),
                        makeRow("arrow.counterclockwise", Gray, "Use Default Size",
                                "820 × 250 pt, the size the panel ships with", "", RowKind::button("Reset")),
                    }),
        makeSection("Expanded Panel Color",
                    {
                        makeRow("paintpalette.fill", Indigo, "Custom Fill",
                                "Replace the panel background with your own color or gradient", "panel.customFill",
                                RowKind::toggle(false)),
                    }),
        makeSection("Pill & Island Color",
                    {
                        makeRow("link", Indigo, "Same as Panel",
                                "The closed pill and live activities use the expanded panel's color",
                                "pill.sameAsPanel", RowKind::toggle(false)),
                        makeRow("paintpalette.fill", Indigo, "Custom Fill",
                                "Color the closed pill and live activities. Black blends with the camera notch.",
                                "pill.customFill", RowKind::toggle(false)),
                    }),
        makeSection("Interface",
                    {
                        makeRow("circle.lefthalf.filled.righthalf.striped.horizontal", Indigo, "Monochrome Interface",
                                "Icons and accents go gray; artwork and app icons keep their color", "ui.monochrome",
                                RowKind::toggle(false)),
                        makeRow("paintpalette.fill", Green, "Color-Coded Levels",
                                "Tint volume, brightness and battery levels: red when low, amber in between, green "
                                "when high",
                                "ui.colorCodedLevels", RowKind::toggle(true)),
                        makeRow("textformat", Purple, "Panel Font", "Applies to the pill and expanded panel", "ui.font",
                                RowKind::picker({"System", "Rounded", "Serif", "Monospaced"}, "System")),
                        makeRow("textformat.size", Purple, "Panel Text Size",
                                "Scales panel text; resize the panel for more reading space", "ui.textScale",
                                RowKind::slider(80, 130, 95, "%")),
                    }),
        makeSection(
            "Motion",
            {
                makeRow("waveform", Purple, "Animation Style", "Crisp and short", "motion.style",
                        RowKind::segmented({"Calm", "Snappy", "Bouncy"}, "Snappy")),
                makeRow("speedometer", Green, "Animation Speed", "1× is normal; higher values play animations faster",
                        "motion.speed", RowKind::slider(0.5, 2, 2, "×")),
                makeRow("figure.walk.motion", Indigo, "Reduce Motion",
                        "Use less movement and simpler transitions. Music bars and scrolling titles hold "
                        "still.",
                        "motion.reduce", RowKind::toggle(false)),
            }),
        makeSection(
            "Haptics",
            {
                makeRow("hand.tap.fill", Indigo, "Haptic Feedback",
                        "A click back from the trackpad when you press Lumbra's buttons, tabs and switches. "
                        "You feel it while a finger is on the trackpad.",
                        "haptics", RowKind::toggle(true)),
                makeRow("waveform.path", Indigo, "Strength", "How firm each click feels", "haptics.strength",
                        RowKind::segmented({"Light", "Medium", "Strong"}, "Medium")),
                makeRow("cursorarrow.motionlines", Indigo, "On Hover",
                        "A tap as the notch opens or peeks under the pointer", "haptics.hover", RowKind::toggle(false)),
                makeRow("slider.horizontal.below.rectangle", Indigo, "Slider Steps",
                        "A tick every 10% as you drag volume or brightness", "haptics.sliders", RowKind::toggle(true)),
                makeRow("faceid", Green, "Face Unlock", "A tap when Face Unlock recognises you", "haptics.faceUnlock",
                        RowKind::toggle(true)),
            }),
        makeSection("Notifications-Only Mode",
                    {
                        makeRow("bell", Blue, "Notifications-Only Mode",
                                "The notch shows only notifications and stays closed: clicking or hovering won't open "
                                "the panel. Click a notification to act on it.",
                                "notificationsOnly", RowKind::toggle(false)),
                    }),
        makeSection("Minimal Layout",
                    {
                        makeRow("square.dashed", Purple, "Use Minimal Layout",
                                "Show only the tabs and header buttons you choose, and draw the pill and panel "
                                "smaller. Your other settings are saved.",
                                "minimal.enabled", RowKind::toggle(false)),
                        makeRow("arrow.down.right.and.arrow.up.left", Purple, "Minimal Layout Scale",
                                "Scale the pill and panel while Minimal Layout is on", "minimal.scale",
                                RowKind::slider(50, 100, 65, "%")),
                    }),
        makeSection("Tabs", minimalTabRows()),
        makeSection("Header Buttons", minimalHeaderButtonRows()),
        makeSection("Hardware Notch",
                    {
                        makeRow("menubar.rectangle", Gray, "Hide the Notch",
                                "Not available on Linux: displays here have no camera notch to black out, and the "
                                "desktop picture belongs to the desktop environment",
                                "hideNotch", RowKind::toggle(false)),
                    }),
    };
}
