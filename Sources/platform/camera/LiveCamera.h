#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

// The default camera at its own format, for showing: only the newest frame is kept, turned into an
// image when asked for. The camera runs from open until the object is dropped, which releases it
// (the camera light goes out).
class LiveCamera {
public:
    virtual ~LiveCamera() = default;
    // Whether the device is running now (it starts on the backend's own threads after open).
    virtual bool active() const = 0;
    // The newest frame; null before the first one arrives or when it cannot be read.
    virtual QImage latest() const = 0;

    // Starts the default camera; `changed` runs on `context`'s thread each time a frame arrives or
    // the camera fails. Null when there is no camera or the camera module is missing.
    static std::unique_ptr<LiveCamera> open(QObject* context, std::function<void()> changed);
};
