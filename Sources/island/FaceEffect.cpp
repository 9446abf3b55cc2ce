/*
 * Renders the source straight through while idle, otherwise through a pixmap with opacity and
 * optional greying; the setters request a redraw only on a real change.
 */
#include "island/FaceEffect.h"

#include <QPainter>

#include <algorithm>

FaceEffect::FaceEffect(QObject* parent) : QGraphicsEffect(parent) {}

void FaceEffect::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (m_opacity == opacity) return;
    m_opacity = opacity;
    update();
}

void FaceEffect::setGrayscale(bool on) {
    if (m_grayscale == on) return;
    m_grayscale = on;
    update();
}

QImage FaceEffect::desaturated(QImage image) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // Rec. 709 luma; premultiplied channels keep their alpha relation.
            const int g = (54 * qRed(p) + 183 * qGreen(p) + 19 * qBlue(p)) >> 8;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return image;
}

void FaceEffect::draw(QPainter* painter) {
    if (idle()) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    painter->save();
    // The pixmap and offset are already in device coordinates; keeping the transform would apply
    // it twice.
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * m_opacity);
    if (m_grayscale)
        painter->drawImage(offset, desaturated(source.toImage()));
    else
        painter->drawPixmap(offset, source);
    painter->restore();
}
