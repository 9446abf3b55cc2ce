#include "settings/SettingsPanes.h"

QList<Section> SettingsPanes::clipboardSections() {
    using C = NamedColor;
    using K = RowKind;
    return {
        makeSection(std::nullopt,
                    {
                        makeRow("doc.on.clipboard.fill", C::Teal, "Clipboard History",
                                "Keep recent copies — one click to restore", "tab.clipboard", K::toggle(true)),
                    }),
        makeSection(
            "History",
            {
                makeRow("", C::Clear, "", "", "", K::dynamic("clipboardCount")),
                makeRow("number", C::Teal, "History Limit", "", "clipboard.limit",
                        K::segmented({"40", "100", "200", "500"}, "40")),
                makeRow("externaldrive.fill", C::Teal, "Keep History After Quitting",
                        "Your history is still there after a restart. Stored only on this computer.",
                        "clipboard.persist", K::toggle(true)),
                makeRow("speaker.wave.2.fill", C::Teal, "Capture Sound",
                        "Play a short sound each time a new copy is saved", "clipboard.captureSound", K::toggle(false)),
                makeRow("waveform", C::Gray, "Sound", "", "clipboard.sound", K::sound("Tink")),
                makeRow("trash", C::Red, "Clear History", "Forget every stored copy now", "", K::button("Clear…")),
            }),
        makeSection("Saved Lists",
                    {
                        makeRow("list.bullet", C::Blue,
                                "Save copies you reuse into lists like Work or Home. Right-click any item in the "
                                "Clipboard tab and choose Save to List. Saved items never age out.",
                                "", "", K::info()),
                        makeRow("", C::Clear, "", "", "", K::dynamic("clipboardLists")),
                        makeRow("", C::Clear, "", "", "clipboard.newList", K::field("New list name")),
                        makeRow("icloud.fill", C::Blue, "Sync Saved Items",
                                "Not available on Linux: there is no account service to carry saved items to your "
                                "other computers. Everything stays on this computer.",
                                "clipboard.icloud", K::toggle(false)),
                        makeRow("icloud", C::Blue,
                                "Saved items stay on this computer. Don't save passwords or other secrets to a list.",
                                "", "", K::info()),
                    }),
        makeSection(
            "Privacy",
            {
                makeRow("hand.raised.fill", C::Blue,
                        "Copies made while one of these apps is frontmost are never recorded. Password managers "
                        "also mark secret copies as concealed, and those are always skipped.",
                        "", "", K::info()),
                makeRow("", C::Clear, "", "", "", K::dynamic("clipboardIgnored")),
                makeRow("plus.square", C::Teal, "Ignore an App", "", "", K::button("Choose…")),
            }),
        makeSection(
            "Shortcuts",
            {
                makeRow("command", C::Teal, "Open Clipboard Shortcut",
                        "Click the shortcut, then press the keys you want. Default is Ctrl+Alt+C.",
                        "shortcut.clipboard", K::shortcut("⌃⌥C")),
                makeRow("textformat", C::Teal, "Paste as Plain Text Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.plainPaste", K::shortcut("")),
                makeRow("command.square", C::Teal, "Copy Twice to Open",
                        "Press Ctrl+C twice to open history — no shortcut to learn", "clipboard.copyTwice",
                        K::toggle(false)),
                makeRow("number.square", C::Teal, "Paste with 1–9",
                        "With history open, press a number to paste that item into the active app",
                        "clipboard.pasteNumbers", K::toggle(true)),
            }),
        makeSection("Links",
                    {
                        makeRow("wand.and.stars", C::Teal, "Tracking Links",
                                "Spot tracking parameters in copied links and offer a clean version, or clean them "
                                "automatically",
                                "clipboard.trackingLinks",
                                K::picker({"Offer a Clean Copy", "Clean Automatically", "Off"}, "Offer a Clean Copy")),
                    }),
        makeSection("Auto-Clear",
                    {
                        makeRow("eraser.fill", C::Teal, "Empty the Clipboard",
                                "Clears what would be pasted. Your history is kept.", "clipboard.autoClear",
                                K::picker({"Never", "After Idle Time", "On Lock"}, "Never")),
                        makeRow("clock", C::Gray, "Clear After", "Idle time before the clipboard is emptied",
                                "clipboard.clearAfter", K::slider(1, 60, 5, " min")),
                    }),
        makeSection("Snippets",
                    {
                        makeRow("text.badge.plus", C::Teal, "Save Snippet from Clipboard",
                                "Reusable text you paste from the command palette", "", K::button("Save")),
                    }),
    };
}
