#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

// What the closed pill shows: an item left of the notch and one right of it. A HUD's face comes
// from the island itself, every other one from the feature whose activity shows; painting draws
// exactly this.
struct PillFace {
    enum class Leading { None, Image, HudSymbol, Mascot, Symbol, Artwork, CallIcon };
    // `View`: the activity's own live view stands in the trailing area.
    enum class Trailing { None, Level, Text, Clock, Minutes, View };

    Leading leading = Leading::None;
    QString symbol;      // HudSymbol and Symbol
    QColor leadingColor; // the symbol's colour
    QString mascot;
    QImage image;       // Image, Artwork and CallIcon
    double artSize = 0; // Artwork
    double artRadius = 0;
    QColor glow; // behind the artwork, when valid
    Trailing trailing = Trailing::None;
    QString text; // Text, Clock, Minutes
    QColor trailingColor = Qt::white;
    double trailingOpacity = 1;
    double level = 0;                // Level
    std::optional<QString> longText; // the HUD text wrapped below the pill row
    // The line under the pill row shows (set by the island), and the height of its view.
    bool showsLine = false;
    double lineHeight = 0;

    // The leading item as a symbol in its colour.
    void setSymbol(const QString& name, const QColor& color) {
        leading = Leading::Symbol;
        symbol = name;
        leadingColor = color;
    }
};
