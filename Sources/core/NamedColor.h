#pragma once

#include <QColor>
#include <QString>

// The platform's named colours, drawn in their dark-appearance variants.
enum class NamedColor { Red, Orange, Yellow, Green, Mint, Teal, Cyan, Blue, Indigo, Purple, Pink, Brown, Gray, Clear };

namespace NamedColors {
QColor color(NamedColor c);
QString name(NamedColor c);
} // namespace NamedColors
