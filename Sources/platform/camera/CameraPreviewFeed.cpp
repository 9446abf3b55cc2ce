// The default camera for showing, over Qt Multimedia. Built into the camera module.
#include "platform/camera/CameraModule.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// The session goes first, before the camera and the sink it points at.
class QtLiveCamera : public LiveCamera {
public:
    QtLiveCamera(const QCameraDevice& device, QObject* context, std::function<void()> changed)
        : m_camera(std::make_unique<QCamera>(device)), m_context(context) {
        m_capture.setCamera(m_camera.get());
        m_capture.setVideoSink(&m_sink);
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, context, [this, changed](const QVideoFrame& frame) {
            m_frame = frame;
            changed();
        });
        // A camera that fails (refused, busy) leaves the frame empty.
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, context, [changed] { changed(); });
        // The backend starts the device on its own threads; nothing here waits for it.
        m_camera->start();
    }
    ~QtLiveCamera() override {
        m_sink.disconnect(m_context);
        m_camera->disconnect(m_context);
        m_camera->stop();
    }

    bool active() const override { return m_camera->isActive(); }
    QImage latest() const override { return m_frame.isValid() ? m_frame.toImage() : QImage(); }

private:
    std::unique_ptr<QCamera> m_camera;
    QVideoSink m_sink;
    QMediaCaptureSession m_capture;
    QVideoFrame m_frame;
    QObject* m_context;
};

} // namespace

std::unique_ptr<LiveCamera> qtLiveCamera(QObject* context, std::function<void()> changed) {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return nullptr;
    return std::make_unique<QtLiveCamera>(device, context, std::move(changed));
}
