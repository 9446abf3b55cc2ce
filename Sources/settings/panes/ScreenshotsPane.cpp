/*
 * Builds the screenshots settings page as plain data: titled sections of rows, where a row joins
 * an icon, a color, its wording, a setting key and a control. Nothing here captures, reads or
 * saves an image; the link to that work is the key string, such as screenshots.saveTo. Sections
 * and rows stand in the list in the order they're written. The list is built afresh on each call
 * from constants, so it holds starting values and not the user's current choices.
 */
#include "settings/SettingsPanes.h"

// Argument order carries the meaning in makeRow: icon, color, title, subtitle, key, control.
// Title, subtitle and key are all strings, so swapping two of them still compiles and puts wording
// where the key belongs. Long subtitles are split into adjacent literals that the language joins,
// so the space before a closing quote is needed: without it "taken " and "from" would run
// together.
QList<Section> SettingsPanes::screenshotsSections() {
    using C = NamedColor;
    using K = RowKind;
    // Pickers and segmented controls take their options and then the starting one, spelled exactly
    // as in the options: "Bottom Right" is both the first of five positions and the start. Sliders
    // take lowest, highest, start and unit, so the watermark size runs from 1 to 20 % and starts
    // at 5 %. By its subtitle's rule, a 1920 x 1080 screenshot gets a mark 54 pixels high, 5 % of
    // 1080. Rotation spans -45 to 45 degrees around 0, so the mark starts upright. The closing row
    // only leads to the tabs page, where the header button switches are.
    return {
        makeSection(
            "Screenshots",
            {
                makeRow("camera.viewfinder", C::Purple, "Screenshot to Shelf",
                        "Stage new screenshots on the shelf, ready to drag", "screenshots.toShelf", K::toggle(true)),
                makeRow("pencil.tip.crop.circle", C::Blue, "Annotate After Capture",
                        "Open the markup editor — arrows, boxes, highlighter, redaction — after a capture taken "
                        "from Lumbra",
                        "screenshots.annotate", K::toggle(false)),
                makeRow("folder.fill", C::Blue, "Save To",
                        "Where screenshots and recordings taken from Lumbra are saved", "screenshots.saveTo",
                        K::picker({"Desktop", "Downloads", "Pictures", "Clipboard Only"}, "Desktop")),
            }),
        makeSection(
            "Ask About the Screen",
            {
                makeRow("text.viewfinder", C::Purple, "Ask About the Screen",
                        "Select an area to read its text, open its links and dates, or ask a question about it. "
                        "A picture leaves your computer only when you ask a question.",
                        "screenshots.ask", K::toggle(true)),
                makeRow("command", C::Purple, "Ask About the Screen Shortcut",
                        "Click the shortcut, then press the keys you want.", "shortcut.askScreen", K::shortcut("")),
            }),
        makeSection(
            "Watermark",
            {
                makeRow("signature", C::Blue, "Add a Watermark",
                        "Burn your name or logo into screenshots you save from the markup editor", "watermark.enabled",
                        K::toggle(false)),
                makeRow("square.on.square", C::Blue, "Watermark Type", "", "watermark.type",
                        K::segmented({"Text", "Image"}, "Text")),
                makeRow("", C::Clear, "", "", "watermark.text", K::field("Your name")),
                makeRow("photo", C::Blue, "Logo Image", "Used when Watermark Type is Image", "", K::button("Choose…")),
                makeRow("paintpalette.fill", C::Blue, "Color", "", "watermark.color",
                        K::picker({"White", "Black", "Gray", "Accent"}, "White")),
                makeRow("square.grid.3x3", C::Blue, "Position", "", "watermark.position",
                        K::picker({"Bottom Right", "Bottom Left", "Top Right", "Top Left", "Center"}, "Bottom Right")),
                makeRow("arrow.up.left.and.arrow.down.right", C::Blue, "Watermark Size",
                        "Height as a share of the screenshot's shorter edge", "watermark.size",
                        K::slider(1, 20, 5, "%")),
                makeRow("circle.lefthalf.filled", C::Blue, "Watermark Opacity",
                        "Higher values make the name or logo less transparent", "watermark.opacity",
                        K::slider(0, 100, 50, "%")),
                makeRow("rotate.right", C::Blue, "Watermark Rotation",
                        "Turn the name or logo from its upright position", "watermark.rotation",
                        K::slider(-45, 45, 0, "°")),
            }),
        makeSection("Header Buttons",
                    {
                        makeRow("camera.viewfinder", C::Blue,
                                "Screenshot, Record and Scan QR Code buttons are with the other header buttons in Tabs",
                                "", "", K::navigate("tabs")),
                    }),
    };
}
