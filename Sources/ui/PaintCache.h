#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

#include <functional>

class QPainter;

// A picture of something a widget paints the same way frame after frame (a card's background, the
// island's glass and shadow), kept at the device's pixel ratio and painted anew only when its key
// or its area changes. Through a painter that scales or moves by part of a pixel it paints
// straight, so nothing is ever resampled.
class PaintCache {
public:
    // Paints what `paint` draws within `area` (in the painter's coordinates); `key` stands for
    // everything else that changes the picture. Where the caller knows the picture is one opaque
    // colour (`solid`, within the area), that part is filled rather than copied: a fill only
    // writes the pixels, a copy reads both pictures as well.
    void draw(QPainter& p, const QRect& area, quint64 key, const std::function<void(QPainter&)>& paint,
              const QRect& solid = {}, const QColor& solidColor = {});
    void clear() { m_pixmap = QPixmap(); }

    // Whether the painter only moves by whole device pixels, so a kept picture lands exactly.
    static bool lands(const QPainter& p);

private:
    QPixmap m_pixmap;
    QRect m_area;
    quint64 m_key = 0;
};
