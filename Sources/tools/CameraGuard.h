#pragma once

#include <QObject>

// Warns when another application uses the camera. Camera use is not read yet, so it never warns.
class CameraGuard : public QObject {
    Q_OBJECT
public:
    static CameraGuard& shared();

    void poll();
};
