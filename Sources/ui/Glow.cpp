/*
 * Blurs images on the CPU by running box averages over their rows and columns. roundedRect()
 * paints a shape and hands it to blurred(), which copies it onto a larger transparent canvas and
 * passes that to boxPass() six times. The result is larger than the input, so whoever draws it
 * must shift it up and left by the added margin.
 */
#include "ui/Glow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass over every channel of premultiplied ARGB, along rows (or columns).
void boxPass(QImage& image, int r, bool rows) {
    const int w = image.width(), h = image.height();
    const int lines = rows ? h : w, length = rows ? w : h;
    std::vector<quint32> line(length);
    // The divisor stays the same at the borders, so pixels outside the image count as transparent.
    // With r = 1, a lone alpha of 255 becomes 85 on three neighbouring pixels.
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        // Works from a copy, because the loop below overwrites pixels that the window still has to
        // subtract.
        for (int i = 0; i < length; ++i)
            line[i] = rows ? reinterpret_cast<const quint32*>(image.constScanLine(l))[i]
                           : reinterpret_cast<const quint32*>(image.constScanLine(i))[l];
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length) return;
            const quint32 px = line[i];
            for (int c = 0; c < 4; ++c) sum[c] += sign * int((px >> (8 * c)) & 0xff);
        };
        // Loads the window for pixel 0 except its right end, which the loop adds first. With r = 2
        // this takes in pixels 0 and 1, then i = 0 adds pixel 2.
        for (int i = -r; i < r; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + r, 1);
            quint32 out = 0;
            for (int c = 0; c < 4; ++c) out |= quint32(std::clamp(sum[c] / window, 0, 255)) << (8 * c);
            if (rows)
                reinterpret_cast<quint32*>(image.scanLine(l))[i] = out;
            else
                reinterpret_cast<quint32*>(image.scanLine(i))[l] = out;
            add(i - r, -1);
        }
    }
}

} // namespace

namespace Glow {

QImage blurred(const QImage& image, double radius) {
    // A radius of 10 adds 20 pixels on each side, so a 100-pixel width becomes 140.
    const int grow = int(std::ceil(radius * 2));
    QImage out(image.width() + 2 * grow, image.height() + 2 * grow, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(1);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.drawImage(grow, grow, image);
    }
    // Three box passes of this half-width come close to a Gaussian of the radius.
    const int r = std::max(1, int(std::lround(radius * 0.8)));
    // A radius of 10 gives a half-width of 8, a window of 17 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out, r, true);
        boxPass(out, r, false);
    }
    return out;
}

} // namespace Glow

QImage Glow::roundedRect(const QSizeF& size, double corner, const QColor& color, double radius) {
    QImage shape(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter s(&shape);
    s.setRenderHint(QPainter::Antialiasing);
    s.setPen(Qt::NoPen);
    s.setBrush(color);
    s.drawRoundedRect(QRectF(QPointF(), size), corner, corner);
    // The painter must let go of the image before it is read.
    s.end();
    return blurred(shape, radius);
}
