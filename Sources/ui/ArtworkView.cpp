/*
 * Shows an image scaled to cover a square with rounded corners. The setters store a changed value
 * and ask for a repaint, and the paint event hands the stored state to a static routine. That
 * routine keeps nothing between calls, so it can draw into another widget's painter as well.
 */
#include "ui/ArtworkView.h"

#include "ui/Look.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

void ArtworkView::paintAppIcon(QPainter& p, const QRectF& square, const QImage& icon, double side) {
    if (icon.isNull()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The icon reaches 5 px past the right and bottom edges: on a 100 px square a side of 30 spans
    // 75 to 105. The painter needs room there, or the overhang is cut.
    p.drawImage(QRectF(square.right() - side + 5, square.bottom() - side + 5, side, side), icon);
    p.restore();
}

ArtworkView::ArtworkView(const QImage& image, double size, double radius, QWidget* parent)
    : QWidget(parent), m_image(image), m_size(size), m_radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void ArtworkView::setImage(const QImage& image) {
    // The key tells identity, not content: an equal picture loaded separately still causes a
    // repaint.
    if (image.cacheKey() == m_image.cacheKey()) return;
    m_image = image;
    update();
}

void ArtworkView::setSize(double size) {
    if (size == m_size) return;
    m_size = size;
    setFixedSize(sizeHint());
    update();
}

void ArtworkView::setRadius(double radius) {
    if (radius == m_radius) return;
    m_radius = radius;
    update();
}

QSize ArtworkView::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void ArtworkView::paint(QPainter& p, const QRectF& square, const QImage& image, double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    // Intersecting keeps a clip the caller has already set; replacing it would let the artwork
    // draw outside that.
    p.setClipPath(clip, Qt::IntersectClip);
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        // Fill the square, keeping the aspect ratio; what overflows is cut off.
        const double scale = std::max(square.width() / image.width(), square.height() / image.height());
        // A 200×100 image in a 50 px square takes the larger scale, 0.5, and is drawn 100×50,
        // losing 25 px on the left and right.
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        p.drawImage(QRectF(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
    } else {
        p.fillRect(square, Look::white(0.1));
        Symbols::draw(p, "music.note", square, std::max(8, int(square.height() * 0.42)), Look::secondaryText());
    }
    p.restore();
}

void ArtworkView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(0, 0, m_size, m_size), m_image, m_radius);
}
