#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

// One camera frame as it arrived, still in the camera's own format: converting costs, so it is
// done only for the frames that are analysed.
class CameraFrame {
public:
    virtual ~CameraFrame() = default;
    // 8-bit grey, straight from the luma plane where the format has one; null when unreadable.
    virtual QImage grey() const = 0;
    // The picture as shown to a person, in colour where the camera gives it; null when unreadable.
    virtual QImage picture() const { return grey(); }
};
using CameraFrameRef = std::shared_ptr<const CameraFrame>;

// A stream of frames from the default camera, at a size near 640 × 480 and the lowest rate it
// offers there. Frames arrive on a thread of the source's choosing, so the receiver must be quick
// and must not touch the main thread's state.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Opens the camera and starts delivering frames to `onFrame`; false when there is no camera or
    // it cannot be opened. Called on the main thread.
    virtual bool start(std::function<void(CameraFrameRef)> onFrame) = 0;
    // No frame is delivered once this returns. The camera stays ready for the next start.
    virtual void stop() = 0;

    // The default camera through the desktop's media framework.
    static std::unique_ptr<FrameSource> camera();
};

// The grey picture in a frame's first plane: every `step`-th byte from `offset` in each row (1 and
// 0 for a planar luma plane; 2 and 0 for YUYV, 2 and 1 for UYVY). Null for an empty or short frame.
QImage lumaPlane(const uchar* bits, qsizetype bytesPerLine, int width, int height, int step, int offset);

// The least time between two analysed frames: a frame that comes sooner is dropped as it arrives.
class FrameGate {
public:
    explicit FrameGate(double gapSeconds = 0.25) : m_gapNs(qint64(gapSeconds * 1e9)) {}
    // True, and the frame counts as the last analysed, when more than the gap has passed since the
    // last one (always for the first).
    bool admit(qint64 monotonicNs) {
        if (m_last && monotonicNs - *m_last <= m_gapNs) return false;
        m_last = monotonicNs;
        return true;
    }

private:
    qint64 m_gapNs;
    std::optional<qint64> m_last;
};
