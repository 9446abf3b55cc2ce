#pragma once

#include <QObject>

// Warns when another application uses the camera. Camera use is not read yet, so it never warns.
class CameraGuard : public QObject {
    Q_OBJECT
public:
    static CameraGuard& shared();

    void poll();

    // Another application is using the camera.
    bool live() const { return m_live; }
    // Inverts "cameraGuard" and says so on the island.
    void toggleArmed();

signals:
    void liveChanged(bool live);

private:
    bool m_live = false;
};
