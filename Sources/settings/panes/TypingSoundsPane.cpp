/*
 * Lists the typing sounds page in one section: the main switch, the sound and its volume, a
 * preview button, the choice of apps and a pause shortcut.
 */
#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::typingSoundsSections() {
    using C = NamedColor;
    using K = RowKind;
    // typingSounds.enabled is the feature's own switch and starts off; the quick settings row on
    // the tabs page uses qs.typingSounds instead. Preview has to work without that switch, as its
    // subtitle promises, so don't make it depend on the setting. Volume runs from 0 to 100 and
    // starts at 50.
    return {
        makeSection(
            "Typing Sounds",
            {
                makeRow("keyboard", C::Indigo, "Typing Sounds",
                        "A click on every key press. Needs Input Monitoring; password fields stay silent.",
                        "typingSounds.enabled", K::toggle(false)),
                makeRow("waveform", C::Indigo, "Sound",
                        "A crisp click with a deeper sound for Space and Return. Each computer keeps its own sound.",
                        "typingSounds.sound", K::picker({"Mechanical", "Typewriter", "Soft", "Bubble"}, "Mechanical")),
                makeRow("speaker.wave.2.fill", C::Indigo, "Volume", "", "typingSounds.volume",
                        K::slider(0, 100, 50, "%")),
                makeRow("play.fill", C::Indigo, "Preview", "Hear the selected sound without turning Typing Sounds on",
                        "", K::button("Play")),
                makeRow("app.badge", C::Indigo, "Play In", "", "typingSounds.apps",
                        K::picker({"All Apps", "Only Chosen Apps", "All Except Chosen"}, "All Apps")),
                makeRow("command", C::Indigo, "Pause Typing Sounds Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.typingSounds", K::shortcut("")),
            }),
    };
}
