#include "lockscreen/LockFeedServer.h"

#include "platform/files/Support.h"
#include "platform/net/UnixSocketServer.h"

#include <chrono>

LockFeedServer::LockFeedServer(std::function<LockFeedWire::Snapshot()> read, QObject* parent)
    : QObject(parent), m_read(std::move(read)) {}

LockFeedServer::~LockFeedServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Waits for the handlers, which all leave once they see the stop.
    m_server.reset();
}

QString LockFeedServer::socketPath() { return Support::dir(QString()) + QStringLiteral("/lock-feed.sock"); }

bool LockFeedServer::listen(const QString& path, QString* why) {
    if (m_server) return false;
    m_server = std::make_unique<UnixSocketServer>();
    return m_server->listen(
        path,
        [this](UnixSocketServer::Request request, std::unique_ptr<UnixConnection> connection) {
            bool ok = false;
            const quint64 after = request.headers.value(QStringLiteral("x-after")).toULongLong(&ok);
            const QByteArray body = await(ok ? after : 0);
            if (!body.isEmpty()) connection->respond(body);
        },
        why);
}

quint64 LockFeedServer::version() const {
    std::lock_guard lock(m_mutex);
    return m_version;
}

void LockFeedServer::changed() {
    std::lock_guard lock(m_mutex);
    ++m_version;
    if (m_waiting > 0 && !m_refreshQueued) {
        m_refreshQueued = true;
        QMetaObject::invokeMethod(this, &LockFeedServer::refresh, Qt::QueuedConnection);
    }
}

void LockFeedServer::refresh() {
    quint64 version;
    {
        std::lock_guard lock(m_mutex);
        m_refreshQueued = false;
        if (m_bodyVersion == m_version) return;
        version = m_version;
    }
    LockFeedWire::Snapshot s = m_read ? m_read() : LockFeedWire::Snapshot{};
    s.version = version;
    const QByteArray body = LockFeedWire::encode(s);
    {
        std::lock_guard lock(m_mutex);
        m_body = body;
        m_bodyVersion = version;
    }
    m_wake.notify_all();
}

QByteArray LockFeedServer::await(quint64 after) {
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHoldSeconds);
    // A body older than the models is read again on the main thread first.
    const auto fresh = [this, after] { return m_stopping || (m_bodyVersion == m_version && m_bodyVersion != after); };
    while (!fresh()) {
        if (m_bodyVersion != m_version && !m_refreshQueued) {
            m_refreshQueued = true;
            QMetaObject::invokeMethod(this, &LockFeedServer::refresh, Qt::QueuedConnection);
        }
        if (m_wake.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    --m_waiting;
    return m_body;
}
