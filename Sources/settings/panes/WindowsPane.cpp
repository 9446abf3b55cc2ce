/*
 * Describes the page for snapping windows and for moving between desktops, which the wording calls
 * Spaces. The first three sections cover snapping: its switch, shortcuts for three positions, and
 * the zones on a display. The later ones cover Spaces: the brief island shown on a change, the
 * current display, navigation and names. The currentSpace row is a slot to be filled by name; the
 * other rows are spelled out here in full.
 */
#include "settings/SettingsPanes.h"

// The starting zones are written twice, in the Each Display subtitle and in the Restore Default
// Zones subtitle, both in the order Left, Top Left, Full, Top Right, Right. Both are fixed text
// and aren't derived from the snap. keys, so a change to the default layout has to reach the two
// of them, along with what the Restore button puts back.
QList<Section> SettingsPanes::windowsSections() {
    using C = NamedColor;
    using K = RowKind;
    // The three snapping shortcuts also state their default twice: as symbols for the control and
    // in words in the subtitle. For Left, ⌃⌥⌘← matches Ctrl+Alt+Super+Left, so ⌃ is Ctrl, ⌥ is Alt
    // and ⌘ is Super; change both forms together. These symbols aren't ASCII, and QString reads
    // narrow literals as UTF-8, so the file has to stay in that encoding or they come out garbled.
    // In the island note, the quotes around Desktop 2 are escaped because a bare quote would end
    // the literal.
    return {
        makeSection("Window Snapping",
                    {
                        makeRow("rectangle.split.2x1.fill", C::Blue, "Snap Windows to the Notch",
                                "Drag any window into the notch to tile it — halves, quarters, or full screen",
                                "windowSnap.enabled", K::toggle(false)),
                    }),
        makeSection("Window Shortcuts",
                    {
                        makeRow("rectangle.lefthalf.filled", C::Blue, "Left",
                                "Click the shortcut, then press the keys you want. Default is Ctrl+Alt+Super+Left.",
                                "shortcut.snapLeft", K::shortcut("⌃⌥⌘←")),
                        makeRow("rectangle.fill", C::Blue, "Full",
                                "Click the shortcut, then press the keys you want. Default is Ctrl+Alt+Super+Return.",
                                "shortcut.snapFull", K::shortcut("⌃⌥⌘Return")),
                        makeRow("rectangle.righthalf.filled", C::Blue, "Right",
                                "Click the shortcut, then press the keys you want. Default is Ctrl+Alt+Super+Right.",
                                "shortcut.snapRight", K::shortcut("⌃⌥⌘→")),
                    }),
        makeSection("Snap Zones",
                    {
                        makeRow("display", C::Blue, "Each Display", "Left · Top Left · Full · Top Right · Right", "",
                                K::valueText("")),
                        makeRow("rectangle.split.2x1.fill", C::Blue, "Halves & Full", "", "snap.halves",
                                K::picker({"Select Group"}, "Select Group")),
                        makeRow("rectangle.split.2x2.fill", C::Blue, "Corners", "", "snap.corners",
                                K::picker({"Select Group"}, "Select Group")),
                        makeRow("rectangle.split.3x1.fill", C::Blue, "Thirds", "", "snap.thirds",
                                K::picker({"Select Group"}, "Select Group")),
                        makeRow("rectangle.split.3x1", C::Blue, "Vertical Quarters", "", "snap.quarters",
                                K::picker({"Select Group"}, "Select Group")),
                        makeRow("rectangle.grid.1x2", C::Blue, "Tiles per Row", "How the zones wrap on this display",
                                "snap.tilesPerRow", K::picker({"One Row", "Two Rows"}, "One Row")),
                        makeRow("arrow.uturn.backward", C::Gray, "Restore Default Zones",
                                "Left, Top Left, Full, Top Right, Right", "", K::button("Restore…")),
                    }),
        makeSection("Space Change Island",
                    {
                        makeRow("rectangle.on.rectangle", C::Blue, "Show Space Changes",
                                "Show a brief island after switching desktops or entering a full-screen app",
                                "spaces.island", K::toggle(false)),
                        makeRow("info.circle", C::Blue,
                                "A small, single-line island briefly shows the Space name, such as \"Desktop 2.\" "
                                "Nothing appears when this display has only one Space.",
                                "", "", K::info()),
                    }),
        makeSection(
            "Current Display",
            {
                makeRow("", C::Clear, "", "", "", K::dynamic("currentSpace")),
                makeRow("info.circle", C::Blue,
                        "Full-screen apps count as Spaces. On a computer with multiple displays, this page follows "
                        "the display under the pointer.",
                        "", "", K::info()),
            }),
        makeSection(
            "Navigation",
            {
                makeRow("arrow.left.square.fill", C::Blue, "Previous Space",
                        "Click the shortcut, then press the keys you want.", "shortcut.prevSpace", K::shortcut("")),
                makeRow("arrow.right.square.fill", C::Blue, "Next Space",
                        "Click the shortcut, then press the keys you want.", "shortcut.nextSpace", K::shortcut("")),
                makeRow("hand.draw", C::Blue,
                        "When nothing is playing, swipe sideways on the idle notch to move between Spaces.", "", "",
                        K::info()),
            }),
        makeSection("Names",
                    {
                        makeRow("pencil", C::Blue,
                                "Open the Spaces card on the Home tab, then right-click a Space to rename it. Your "
                                "custom name also appears in the Space Change Island.",
                                "", "", K::info()),
                    }),
    };
}
