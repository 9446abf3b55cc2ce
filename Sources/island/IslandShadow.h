#pragma once

#include "island/NotchShape.h"

#include <QRectF>

class QPainter;

// The soft shadow below the open island: black, blurred over 12 px and moved 6 px down. Drawn from
// one small blurred corner tile per bottom radius, stretched along the edges, so a frame of the
// open animation costs a few image copies rather than a blur.
namespace IslandShadow {

constexpr double kRadius = 12;
constexpr double kOffset = 6;

// The area the shadow of an island may darken.
QRectF area(const QRectF& island);
// Paints the shadow of the island's outline at the opacity, leaving the island itself untouched.
void paint(QPainter& painter, const QRectF& island, const NotchShape& shape, double opacity);

} // namespace IslandShadow
