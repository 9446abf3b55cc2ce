#include "home/CameraPreview.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

// Only the newest frame is kept; it is turned into an image when painted. The session goes first,
// before the camera and the sink it points at.
struct CameraPreview::Session {
    std::unique_ptr<QCamera> camera;
    QVideoSink sink;
    QMediaCaptureSession capture;
    QVideoFrame frame;
};

CameraPreview::CameraPreview(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CameraPreview::~CameraPreview() { stop(); }

bool CameraPreview::capturing() const { return m_session && m_session->camera && m_session->camera->isActive(); }

QTransform CameraPreview::transform(QSize frame, QSizeF view) {
    if (frame.isEmpty() || view.isEmpty()) return {};
    const double scale = std::max(view.width() / frame.width(), view.height() / frame.height());
    QTransform t;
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
    if (m_session) return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return;
    m_session = std::make_unique<Session>();
    m_session->camera = std::make_unique<QCamera>(device);
    m_session->capture.setCamera(m_session->camera.get());
    m_session->capture.setVideoSink(&m_session->sink);
    connect(&m_session->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!m_session) return;
        m_session->frame = frame;
        update();
    });
    // A camera that fails (refused, busy) leaves the frame empty.
    connect(m_session->camera.get(), &QCamera::errorOccurred, this, [this] { update(); });
    // The backend starts the device on its own threads; nothing here waits for it.
    m_session->camera->start();
}

void CameraPreview::stop() {
    if (!m_session) return;
    m_session->sink.disconnect(this);
    if (m_session->camera) m_session->camera->stop();
    m_session.reset();
    update();
}

void CameraPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    p.fillPath(clip, QColor(255, 255, 255, 15));
    if (!m_session || !m_session->frame.isValid()) return;
    const QImage image = m_session->frame.toImage();
    if (image.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(transform(image.size(), size()), true);
    p.drawImage(0, 0, image);
}
