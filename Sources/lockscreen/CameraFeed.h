#pragma once

#include "platform/camera/FrameSource.h"

#include <QHash>
#include <functional>
#include <memory>
#include <mutex>

// The face-unlock engine's one camera, shared. A device gives its frames to one sink, so whoever
// else needs the pictures (the setup window's preview, the privacy watch) takes them here on their
// way to the engine instead of opening the camera a second time.
class CameraFeed {
public:
    using Receiver = std::function<void(const CameraFrameRef&)>;

    static CameraFeed& shared();

    // The source to hand the engine: `inner`'s frames, shown to the viewers as they pass.
    std::unique_ptr<FrameSource> wrap(std::unique_ptr<FrameSource> inner);

    // Receivers run on the delivering thread, one frame at a time, and must only hand work on.
    // Once removeViewer or setTaker returns, the receiver it replaced is never called again.
    int addViewer(Receiver viewer);
    void removeViewer(int id);
    // While a taker is set, frames go to it instead of to the engine: the privacy watch analyses
    // its frames itself, and the engine has nothing to do with them.
    void setTaker(Receiver taker);

private:
    friend class FeedSource;
    void deliver(const CameraFrameRef& frame, const Receiver& engine);

    std::mutex m_mutex;
    QHash<int, Receiver> m_viewers;
    Receiver m_taker;
    int m_next = 0;
};
