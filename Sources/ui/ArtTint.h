#pragma once

#include <QColor>
#include <QImage>

// The accent colour of an artwork: its average colour, made lively, or soft white for grey art.
// One entry remembers the last image asked about (by identity), so redraws cost nothing.
namespace ArtTint {
QColor color(const QImage& image);
// White at 0.9: no artwork, or artwork too grey to give a colour.
QColor fallback();
// The tint for an average colour (the last step of `color`).
QColor fromAverage(const QColor& average);
// How many averages were computed so far (the cache's misses).
int averages();
void clearCache();
} // namespace ArtTint
