#pragma once

#include "lockscreen/LockFeedWire.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalSocket;
class QTimer;

// The saver's end of the lock feed: asks the running program's socket for the snapshot, and again
// with the version it holds, so each answer comes when something changed. A socket whose other end
// runs as another user is dropped unread. Without a program listening it tries again every
// kRetrySeconds.
class LockFeedClient : public QObject {
    Q_OBJECT
public:
    explicit LockFeedClient(QString path, QObject* parent = nullptr);

    static constexpr int kRetrySeconds = 3;
    // Longer than the server holds a request.
    static constexpr int kAnswerSeconds = 30;

    void start();
    bool holding() const { return m_version != 0; }

signals:
    void received(const LockFeedWire::Snapshot& snapshot);
    // The feed is not there (no program listens, another user does, or the answer was no feed).
    void lost();

private:
    void ask();
    void finished();
    void retry();

    QString m_path;
    QLocalSocket* m_socket = nullptr;
    QTimer* m_deadline = nullptr;
    QByteArray m_reply;
    quint64 m_version = 0;
};
