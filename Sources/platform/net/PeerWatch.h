#pragma once

#include "platform/net/UnixConnection.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

// Keeps a waiting connection and tells, on the thread that made it, when its peer goes away. What
// the peer sends meanwhile is read and dropped.
class PeerWatch : public QObject {
    Q_OBJECT
public:
    explicit PeerWatch(std::unique_ptr<UnixConnection> connection, QObject* parent = nullptr);
    ~PeerWatch() override;

    // None once closed.
    UnixConnection* connection() const { return m_connection.get(); }
    // Stops watching and closes the connection now.
    void close();

signals:
    // Once, when the peer closed its end or the connection failed.
    void gone();

private:
    std::unique_ptr<UnixConnection> m_connection;
    QSocketNotifier* m_notifier = nullptr;
};
