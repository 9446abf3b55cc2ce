/*
 * Paints camera frames mirrored and cropped into a rounded rectangle. Show and hide events open
 * and release the camera; its callback only schedules a repaint, and paintEvent() fetches the
 * latest image itself.
 */
#include "home/CameraPreview.h"

#include "platform/camera/LiveCamera.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

CameraPreview::CameraPreview(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {
    // The corners outside the rounded clip are not painted, so what lies behind must show through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CameraPreview::~CameraPreview() { stop(); }

bool CameraPreview::capturing() const { return m_camera && m_camera->active(); }

QTransform CameraPreview::transform(QSize frame, QSizeF view) {
    if (frame.isEmpty() || view.isEmpty()) return {};
    // The larger ratio fills the view. A 1280x720 frame in a 160x180 view gives max(0.125, 0.25) =
    // 0.25, so it is drawn 320x180 and loses 80 at each side.
    const double scale = std::max(view.width() / frame.width(), view.height() / frame.height());
    QTransform t;
    // The steps apply to a point in reverse order: centre the frame on the origin, scale and flip
    // it, then move it to the view's centre.
    t.translate(view.width() / 2, view.height() / 2);
    t.scale(-scale, scale);
    t.translate(-frame.width() / 2.0, -frame.height() / 2.0);
    return t;
}

void CameraPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void CameraPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stop();
}

void CameraPreview::start() {
    // If opening gave no camera, m_camera stays null and the next show tries again.
    if (m_camera) return;
    m_camera = LiveCamera::open(this, [this] { update(); });
}

void CameraPreview::stop() {
    if (!m_camera) return;
    m_camera.reset();
    update();
}

void CameraPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    p.fillPath(clip, QColor(255, 255, 255, 15));
    if (!m_camera) return;
    const QImage image = m_camera->latest();
    if (image.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Combined with the painter's own transform, and set after the clip so that the rounded
    // corners stay in widget coordinates.
    p.setTransform(transform(image.size(), size()), true);
    p.drawImage(0, 0, image);
}
