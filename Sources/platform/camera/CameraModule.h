#pragma once

#include "platform/camera/FrameSource.h"
#include "platform/camera/LiveCamera.h"

// The entry points of the camera module (Qt Multimedia's capture, with CameraFrames.cpp and
// CameraPreviewFeed.cpp built into it), loaded with the first camera opened through EngineModule.
struct CameraTable {
    static constexpr int kVersion = 1;
    std::unique_ptr<FrameSource> (*frames)();
    std::unique_ptr<LiveCamera> (*live)(QObject* context, std::function<void()> changed);
};

// Inside the module: the two kinds of camera it makes.
std::unique_ptr<FrameSource> qtFrameSource();
std::unique_ptr<LiveCamera> qtLiveCamera(QObject* context, std::function<void()> changed);
