/*
 * Describes the settings page for the teleprompter: its tab, script, scrolling pace, size, voice
 * mode and a start button. One function returns the fixed sections. Values the user can change
 * carry an id, mostly starting with "rolleo.", while the script area is a dynamic row known by its
 * key, and buttons, the link and the help note have no id.
 */
#include "settings/SettingsPanes.h"

// Voice mode needs two permissions, and its second row links to the "permissions" pane, where the
// microphone and speech rows sit under Voice & Music. That key must follow if the pane is renamed.
QList<Section> SettingsPanes::rolleoSections() {
    using C = NamedColor;
    using K = RowKind;
    // Slider arguments are lowest value, highest value, starting value and unit, and the start
    // must lie within the range. Speed starts at 30 pt/s and height at 132 pt, so a line crosses
    // the full strip in about 4.4 seconds. Speed and preset are separate ids with separate
    // starting values, 30 and Normal, so look at both when changing the default pace. Manual
    // scrolling and voice following start off, which leaves auto-scroll as the initial mode.
    return {
        makeSection("Tab",
                    {
                        makeRow("text.bubble.fill", C::Purple, "Rolleo Tab", "Teleprompter beneath your webcam",
                                "tab.rolleo", K::toggle(false)),
                    }),
        makeSection(std::nullopt,
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("rolleoScript")),
                    }),
        makeSection(
            "Auto-Scroll",
            {
                makeRow("speedometer", C::Blue, "Scroll Speed", "", "rolleo.speed", K::slider(5, 120, 30, " pt/s")),
                makeRow("hare.fill", C::Green, "Presets", "One-click pace", "rolleo.preset",
                        K::segmented({"Slow", "Normal", "Fast", "Sprint"}, "Normal")),
                makeRow("textformat.size", C::Indigo, "Font Size", "", "rolleo.fontSize", K::slider(14, 60, 30, " pt")),
            }),
        makeSection(
            "Teleprompter Size",
            {
                makeRow("arrow.left.and.right", C::Purple, "Width", "", "rolleo.width",
                        K::slider(300, 900, 460, " pt")),
                makeRow("arrow.up.and.down", C::Purple, "Height", "", "rolleo.height", K::slider(80, 400, 132, " pt")),
                makeRow("arrow.counterclockwise", C::Gray, "Use Default Size",
                        "Drag the strip's corner while reading to resize it", "", K::button("Reset")),
            }),
        makeSection("Manual Scroll",
                    {
                        makeRow("computermouse.fill", C::Blue, "Scroll Manually",
                                "The script stays put until you scroll it with your mouse, trackpad or arrow keys",
                                "rolleo.manual", K::toggle(false)),
                    }),
        makeSection("Voice Mode (Beta)",
                    {
                        makeRow("mic.fill", C::Green, "Follow My Voice",
                                "Scroll advances as you read — falls back to auto-scroll if denied", "rolleo.voice",
                                K::toggle(false)),
                        makeRow("exclamationmark.triangle.fill", C::Orange, "Voice Permissions",
                                "Microphone and Speech Recognition need to be granted", "", K::navigate("permissions")),
                    }),
        makeSection("How It Works",
                    {
                        makeRow("eye.slash.fill", C::Blue,
                                "Screen-sharing apps may capture Rolleo. Choose Hidden Everywhere for Screen Sharing "
                                "Privacy in Behavior to hide it on your own screen too. Check your sharing preview "
                                "before presenting. Hover the script to pause; Space plays or pauses, Shift ↑/↓ "
                                "changes speed, Shift ←/→ jumps, and Esc stops.",
                                "", "", K::info()),
                    }),
        makeSection("Actions",
                    {
                        makeRow("play.fill", C::Purple, "Start Session", "Opens the pill and begins auto-scroll", "",
                                K::button("Start")),
                    }),
    };
}
