#include "lockscreen/LockFeedClient.h"

#include "platform/process/SingleInstance.h"

#include <QLocalSocket>
#include <QTimer>

LockFeedClient::LockFeedClient(QString path, QObject* parent) : QObject(parent), m_path(std::move(path)) {
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(kAnswerSeconds * 1000);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_socket) m_socket->abort();
    });
}

void LockFeedClient::start() {
    if (!m_socket) ask();
}

void LockFeedClient::ask() {
    m_reply.clear();
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, [this] {
        if (!SingleInstance::peerAllowed(int(m_socket->socketDescriptor()))) {
            m_socket->abort();
            return;
        }
        m_socket->write("GET /lock-feed HTTP/1.1\r\nX-After: " + QByteArray::number(m_version) + "\r\n\r\n");
    });
    connect(m_socket, &QLocalSocket::readyRead, this, [this] {
        m_reply += m_socket->readAll();
        if (m_reply.size() > LockFeedWire::kMaxBytes + 4096) m_socket->abort();
    });
    // A refused or failed connection ends here too, after its error.
    connect(m_socket, &QLocalSocket::stateChanged, this, [this](QLocalSocket::LocalSocketState state) {
        if (state == QLocalSocket::UnconnectedState)
            QMetaObject::invokeMethod(this, &LockFeedClient::finished, Qt::QueuedConnection);
    });
    m_deadline->start();
    m_socket->connectToServer(m_path, QIODevice::ReadWrite);
}

void LockFeedClient::finished() {
    if (!m_socket) return;
    m_deadline->stop();
    if (m_socket->isOpen()) m_reply += m_socket->readAll();
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
    const qsizetype split = m_reply.indexOf("\r\n\r\n");
    const bool ok = m_reply.startsWith("HTTP/1.1 200") && split > 0;
    const std::optional<LockFeedWire::Snapshot> s = ok ? LockFeedWire::decode(m_reply.mid(split + 4)) : std::nullopt;
    m_reply.clear();
    if (!s) {
        m_version = 0;
        emit lost();
        return retry();
    }
    if (s->version != m_version) {
        m_version = s->version;
        emit received(*s);
    }
    // On a later turn, so a listener may stop us meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (!m_socket) ask();
    });
}

void LockFeedClient::retry() {
    QTimer::singleShot(kRetrySeconds * 1000, this, [this] {
        if (!m_socket) ask();
    });
}
