#pragma once

#include "lockscreen/LockFeedWire.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class UnixSocketServer;

// The lock feed for a saver in another process, on a local socket of mode 0600 in the support
// folder: only peers running as this user are heard, and whatever they send is not looked at.
// Each request is answered with the snapshot once it is newer than the version the asker names in
// "X-After" (0 or none: at once), or after kHoldSeconds with the same one, so a saver waits for
// changes instead of asking again and again. The snapshot is read on the main thread, and only
// while someone waits for it.
class LockFeedServer : public QObject {
    Q_OBJECT
public:
    explicit LockFeedServer(std::function<LockFeedWire::Snapshot()> read, QObject* parent = nullptr);
    // Answers the waiting askers with what they have and stops.
    ~LockFeedServer() override;

    static constexpr double kHoldSeconds = 20;
    // "lock-feed.sock" in the support folder.
    static QString socketPath();

    bool listen(const QString& path, QString* why = nullptr);
    // Main thread: what the snapshot reads has changed.
    void changed();
    quint64 version() const;

private:
    void refresh();
    QByteArray await(quint64 after);

    std::function<LockFeedWire::Snapshot()> m_read;
    std::unique_ptr<UnixSocketServer> m_server;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QByteArray m_body;     // the encoded snapshot of m_bodyVersion
    quint64 m_version = 1; // of the models
    quint64 m_bodyVersion = 0;
    int m_waiting = 0;
    bool m_refreshQueued = false;
    bool m_stopping = false;
};
