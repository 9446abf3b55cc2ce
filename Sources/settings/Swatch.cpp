/*
 * Looks colours up in fixed tables and falls back to a default for an unlisted name, so both
 * functions return a usable colour for whatever text comes in.
 */
#include "settings/Swatch.h"

#include "core/NamedColor.h"

#include <QHash>

namespace Swatch {

QColor fill(const QString& name) {
    static const QHash<QString, double> levels{
        {"Graphite", 0.16}, {"Onyx", 0.04}, {"Carbon", 0.11}, {"Frost", 0.32},
        {"Satin", 0.22},    {"Mist", 0.42}, {"Clear", 0.2},
    };
    QColor c = QColor::fromRgbF(0, 0, 0);
    // An unlisted name gets the grey 0.18, while "Onyx" gives 0.04 on all three channels.
    const float level = float(levels.value(name, 0.18));
    c.setRgbF(level, level, level, name == QLatin1String("Clear") ? 0.5f : 1.0f);
    return c;
}

QColor pointer(const QString& name) {
    using N = NamedColor;
    static const QHash<QString, N> named{
        {"Accent", N::Blue}, {"Amber", N::Orange}, {"Neon", N::Cyan}, {"Candy", N::Pink}, {"Aurora", N::Mint}};
    // The palette names come first, then those with their own RGB; whatever is left is white.
    if (const auto it = named.constFind(name); it != named.constEnd()) return NamedColors::color(*it);
    if (name == QLatin1String("Frost")) return QColor::fromRgbF(0.75f, 0.88f, 1.0f);
    if (name == QLatin1String("Sunset")) return QColor::fromRgbF(1.0f, 0.45f, 0.4f);
    if (name == QLatin1String("Retro")) return Qt::black;
    return Qt::white;
}

} // namespace Swatch
