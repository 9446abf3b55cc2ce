#pragma once

#include <QImage>
#include <QTransform>
#include <QWidget>
#include <memory>

class LiveCamera;

// A live, mirror-image view of the default camera, filling its rounded frame (cropped at the
// edges). The camera runs only while the view is on screen: it starts when shown and is released
// when hidden, so the camera light goes out with it. Without a camera, or one that will not start,
// the frame stays empty and nothing is said.
class CameraPreview : public QWidget {
    Q_OBJECT
public:
    explicit CameraPreview(double radius, QWidget* parent = nullptr);
    ~CameraPreview() override;

    double radius() const { return m_radius; }
    // Whether a capture session is running for this view now.
    bool capturing() const;

    // Where a frame of that size is drawn in a view of that size: scaled to fill, centred, and
    // flipped left to right, so a raised right hand shows on the right.
    static QTransform transform(QSize frame, QSizeF view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void stop();

    std::unique_ptr<LiveCamera> m_camera;
    double m_radius;
};
