// The default camera's frames over Qt Multimedia. Built into the camera module.
#include "platform/camera/CameraModule.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <limits>
#include <mutex>

namespace {

class VideoFrame : public CameraFrame {
public:
    explicit VideoFrame(const QVideoFrame& frame) : m_frame(frame) {}

    QImage grey() const override {
        // Mapping changes the frame object, so a const method maps a copy; the copy shares the
        // pixel buffer.
        QVideoFrame f = m_frame;
        if (!f.isValid() || !f.map(QVideoFrame::ReadOnly)) return {};
        const int w = f.width(), h = f.height();
        QImage out;
        switch (f.pixelFormat()) {
        case QVideoFrameFormat::Format_NV12:
        case QVideoFrameFormat::Format_NV21:
        case QVideoFrameFormat::Format_YUV420P:
        case QVideoFrameFormat::Format_YUV422P:
        case QVideoFrameFormat::Format_YV12:
        case QVideoFrameFormat::Format_IMC1:
        case QVideoFrameFormat::Format_IMC2:
        case QVideoFrameFormat::Format_IMC3:
        case QVideoFrameFormat::Format_IMC4:
        // These formats begin with a plane holding one brightness byte per pixel, so the colour
        // planes are never read.
        case QVideoFrameFormat::Format_Y8: out = lumaPlane(f.bits(0), f.bytesPerLine(0), w, h, 1, 0); break;
        // Packed YUYV has brightness in bytes 0, 2, 4, hence a step of 2 from offset 0; UYVY has
        // it in bytes 1, 3, 5, hence offset 1.
        case QVideoFrameFormat::Format_YUYV: out = lumaPlane(f.bits(0), f.bytesPerLine(0), w, h, 2, 0); break;
        case QVideoFrameFormat::Format_UYVY: out = lumaPlane(f.bits(0), f.bytesPerLine(0), w, h, 2, 1); break;
        default: f.unmap(); return m_frame.toImage().convertToFormat(QImage::Format_Grayscale8);
        }
        // Pointers from bits() are valid only while mapped, so this follows the plane's reading.
        f.unmap();
        return out;
    }

    QImage picture() const override { return m_frame.toImage(); }

private:
    QVideoFrame m_frame;
};

// Near 640 × 480, then the lowest frame rate: analysis takes four frames a second at most.
QCameraFormat mediumFormat(const QCameraDevice& device) {
    QCameraFormat best;
    qint64 bestArea = std::numeric_limits<qint64>::max();
    for (const QCameraFormat& f : device.videoFormats()) {
        // Only the pixel count is compared, not the shape. Against 307200, 1280 × 720 is off by
        // 614400 and 320 × 240 by 230400, so the smaller one wins. A device that lists no formats
        // yields a null format, and start() then sets none.
        const qint64 area = qAbs(qint64(f.resolution().width()) * f.resolution().height() - 640 * 480);
        if (area < bestArea || (area == bestArea && f.maxFrameRate() < best.maxFrameRate())) {
            best = f;
            bestArea = area;
        }
    }
    return best;
}

// Frames arrive on the backend's thread while start and stop run on the caller's; the mutex guards
// the callback between them. It is held during the callback, so once stop() has cleared it no call
// is still running. For the same reason the callback must not call start() or stop() on this
// source, which would deadlock.
class QtFrameSource : public FrameSource {
public:
    QtFrameSource() {
        // The backend delivers on its own thread; the frame is handed on from there unconverted.
        QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame& frame) { deliver(frame); },
            Qt::DirectConnection);
    }
    ~QtFrameSource() override { stop(); }

    bool start(std::function<void(CameraFrameRef)> onFrame) override {
        // The camera is made once and reused by later starts. If no device is found nothing is
        // kept, and the next start looks again.
        if (!m_camera) {
            const QCameraDevice device = QMediaDevices::defaultVideoInput();
            if (device.isNull()) return false;
            m_camera = std::make_unique<QCamera>(device);
            const QCameraFormat format = mediumFormat(device);
            if (!format.isNull()) m_camera->setCameraFormat(format);
            m_capture.setCamera(m_camera.get());
            m_capture.setVideoSink(&m_sink);
        }
        {
            std::lock_guard lock(m_mutex);
            // Set before the camera starts, so the first frames have a receiver; on a running
            // camera this just swaps it.
            m_onFrame = std::move(onFrame);
        }
        if (m_camera->isActive()) return true;
        // Opening is asynchronous: wait a moment for the device to start or refuse.
        QEventLoop wait;
        QObject::connect(m_camera.get(), &QCamera::activeChanged, &wait, [&wait](bool on) {
            if (on) wait.quit();
        });
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, &wait, &QEventLoop::quit);
        QTimer::singleShot(3000, &wait, &QEventLoop::quit);
        m_camera->start();
        // The start may already have succeeded or failed inside the call. Waiting then would miss
        // the signal and last the full three seconds.
        if (!m_camera->isActive() && m_camera->error() == QCamera::NoError) wait.exec();
        if (m_camera->isActive()) return true;
        // Also drops the callback, so a device that comes up late delivers nothing after the false
        // answer.
        stop();
        return false;
    }

    void stop() override {
        {
            std::lock_guard lock(m_mutex);
            m_onFrame = nullptr;
        }
        // Outside the lock, so a delivery waiting for the mutex can finish while the camera stops.
        if (m_camera) m_camera->stop();
    }

private:
    void deliver(const QVideoFrame& frame) {
        std::lock_guard lock(m_mutex);
        if (m_onFrame) m_onFrame(std::make_shared<VideoFrame>(frame));
    }

    // Destroyed in reverse: the session first, before the camera and the sink it points at.
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_capture;
    std::mutex m_mutex;
    std::function<void(CameraFrameRef)> m_onFrame;
};

} // namespace

std::unique_ptr<FrameSource> qtFrameSource() { return std::make_unique<QtFrameSource>(); }
