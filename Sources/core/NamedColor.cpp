#include "core/NamedColor.h"

namespace NamedColors {

QColor color(NamedColor c) {
    switch (c) {
    case NamedColor::Red: return QColor(255, 69, 58);
    case NamedColor::Orange: return QColor(255, 159, 10);
    case NamedColor::Yellow: return QColor(255, 214, 10);
    case NamedColor::Green: return QColor(48, 209, 88);
    case NamedColor::Mint: return QColor(99, 230, 226);
    case NamedColor::Teal: return QColor(64, 200, 224);
    case NamedColor::Cyan: return QColor(100, 210, 255);
    case NamedColor::Blue: return QColor(10, 132, 255);
    case NamedColor::Indigo: return QColor(94, 92, 230);
    case NamedColor::Purple: return QColor(191, 90, 242);
    case NamedColor::Pink: return QColor(255, 55, 95);
    case NamedColor::Brown: return QColor(172, 142, 104);
    case NamedColor::Gray: return QColor(152, 152, 157);
    case NamedColor::Clear: return QColor(0, 0, 0, 0);
    }
    return QColor(0, 0, 0, 0);
}

QString name(NamedColor c) {
    switch (c) {
    case NamedColor::Red: return "red";
    case NamedColor::Orange: return "orange";
    case NamedColor::Yellow: return "yellow";
    case NamedColor::Green: return "green";
    case NamedColor::Mint: return "mint";
    case NamedColor::Teal: return "teal";
    case NamedColor::Cyan: return "cyan";
    case NamedColor::Blue: return "blue";
    case NamedColor::Indigo: return "indigo";
    case NamedColor::Purple: return "purple";
    case NamedColor::Pink: return "pink";
    case NamedColor::Brown: return "brown";
    case NamedColor::Gray: return "gray";
    case NamedColor::Clear: return "clear";
    }
    return "clear";
}

} // namespace NamedColors
