#pragma once

// How far apart two pictures of the same size are: the largest difference of any channel of any
// pixel (outside an area that is left out), and where it lies. A kept picture copied in place of
// painting straight composes the same layers in another order, so a channel may round one step.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

inline int farthest(const QImage& a, const QImage& b, const QRect& within = {}, const QRect& skip = {},
                    QPoint* where = nullptr) {
    const QRect area = within.isNull() ? a.rect() : within & a.rect();
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (skip.contains(x, y)) continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > most) {
                most = d;
                if (where) *where = {x, y};
            }
        }
    return most;
}
