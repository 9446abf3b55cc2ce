#include "lockscreen/CameraFeed.h"

class FeedSource : public FrameSource {
public:
    FeedSource(CameraFeed& feed, std::unique_ptr<FrameSource> inner) : m_feed(feed), m_inner(std::move(inner)) {}

    bool start(std::function<void(CameraFrameRef)> onFrame) override {
        if (!m_inner) return false;
        return m_inner->start(
            [this, engine = std::move(onFrame)](CameraFrameRef frame) { m_feed.deliver(frame, engine); });
    }
    void stop() override {
        if (m_inner) m_inner->stop();
    }

private:
    CameraFeed& m_feed;
    std::unique_ptr<FrameSource> m_inner;
};

CameraFeed& CameraFeed::shared() {
    static CameraFeed* instance = new CameraFeed;
    return *instance;
}

std::unique_ptr<FrameSource> CameraFeed::wrap(std::unique_ptr<FrameSource> inner) {
    return std::make_unique<FeedSource>(*this, std::move(inner));
}

int CameraFeed::addViewer(Receiver viewer) {
    std::lock_guard lock(m_mutex);
    m_viewers.insert(++m_next, std::move(viewer));
    return m_next;
}

void CameraFeed::removeViewer(int id) {
    std::lock_guard lock(m_mutex);
    m_viewers.remove(id);
}

void CameraFeed::setTaker(Receiver taker) {
    std::lock_guard lock(m_mutex);
    m_taker = std::move(taker);
}

void CameraFeed::deliver(const CameraFrameRef& frame, const Receiver& engine) {
    // Held while the receivers run, so none is called once it has been taken away.
    std::lock_guard lock(m_mutex);
    for (const Receiver& viewer : std::as_const(m_viewers)) viewer(frame);
    if (m_taker)
        m_taker(frame);
    else if (engine)
        engine(frame);
}
