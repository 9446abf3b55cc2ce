#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::filesSections() {
    using C = NamedColor;
    using K = RowKind;
    return {
        makeSection(
            "Downloads & Drives",
            {
                makeRow("arrow.down.circle.fill", C::Green, "Download Finished",
                        "Show an island when a file lands in Downloads", "downloads.island", K::toggle(true)),
                makeRow("externaldrive.fill", C::Teal, "Drive Mounted",
                        "Show an island with an Eject button when a disk connects", "drives.island", K::toggle(true)),
                makeRow("shippingbox.fill", C::Orange, "App Install Offers",
                        "Offer to install an app when its disk image (.dmg) mounts. Turn off if you use another "
                        "installer.",
                        "dmg.installOffers", K::toggle(true)),
            }),
        makeSection("Presenting",
                    {
                        makeRow("keyboard", C::Indigo, "Keystroke HUD",
                                "Show the shortcuts you press as keycaps in the notch — great for demos and screen "
                                "recordings",
                                "hud.keystroke", K::toggle(false)),
                        makeRow("command", C::Gray, "Shortcuts Only",
                                "Show only key combinations with Ctrl, Alt or Super — plain typing stays private",
                                "hud.keystrokeShortcutsOnly", K::toggle(true)),
                    }),
        makeSection(
            "Dictation",
            {
                makeRow("command", C::Purple, "Dictate Text Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.dictate", K::shortcut("")),
                makeRow("globe", C::Purple, "Press Fn to Dictate",
                        "Tap the key below on its own to start or stop dictating", "dictation.fn", K::toggle(false)),
                makeRow("keyboard", C::Purple, "Tap Key",
                        "Automatic: Fn where the keyboard sends it, else the right Ctrl key", "dictation.tapKey",
                        K::picker({"Automatic", "Fn", "Right Ctrl", "Right Alt", "Ctrl"}, "Automatic")),
                makeRow("info.circle", C::Blue,
                        "Dictation runs offline with the English speech model and your default microphone. If "
                        "you switch apps while speaking, your words are copied for you to paste.",
                        "", "", K::info()),
            }),
        makeSection("Command Timer",
                    {
                        makeRow("hourglass", C::Blue, "Long Command Islands",
                                "Show commands that run longer than 10 seconds — builds, tests, deploys — as an island "
                                "with a live timer, then a done badge. Installs a small opt-in zsh hook.",
                                "shell.longCommands", K::toggle(false)),
                    }),
    };
}
