/*
 * Owns one accepted socket, from reading the peer's credentials to closing it. Replies are sent
 * against a deadline, and drain() looks for a hang-up without blocking.
 */
#include "platform/net/UnixConnection.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

UnixConnection::UnixConnection(int fd) : m_fd(fd) {
    if (m_fd < 0) return;
    // The kernel fills these in, so the peer cannot forge them. If the query fails, both ids keep
    // their initial values.
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred) {
        m_peerPid = cred.pid;
        m_peerUid = cred.uid;
    }
}

UnixConnection::~UnixConnection() {
    if (m_fd >= 0) ::close(m_fd);
}

// A negative uid means the peer is unknown and never counts as us.
bool UnixConnection::peerIsUs() const { return m_peerUid >= 0 && m_peerUid == qint64(::geteuid()); }

QByteArray UnixConnection::replyBytes(const std::optional<QByteArray>& body) {
    const qsizetype length = body ? body->size() : 0;
    QByteArray out =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(length) +
        "\r\nConnection: close\r\n\r\n";
    if (body) out += *body;
    return out;
}

void UnixConnection::respond(const std::optional<QByteArray>& body) const {
    if (m_fd < 0) return;
    const QByteArray bytes = replyBytes(body);
    // One deadline covers the whole reply, so a peer that reads slowly cannot stretch it with each
    // write.
    const QDeadlineTimer deadline(qint64(kReplySeconds * 1000));
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const qint64 left = deadline.remainingTime();
        // Leaving here also matters because a zero SO_SNDTIMEO means no limit. With 2500 ms left,
        // the limit is 2 s and 500000 µs.
        if (left <= 0) return;
        // Each write waits at most what is left of the reply's time.
        timeval limit{time_t(left / 1000), suseconds_t((left % 1000) * 1000)};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the
        // program.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 1) return;
        sent += n;
    }
}

UnixConnection::Peer UnixConnection::drain() const {
    if (m_fd < 0) return Peer::Gone;
    char scratch[4096];
    for (;;) {
        const ssize_t n = ::recv(m_fd, scratch, sizeof scratch, MSG_DONTWAIT);
        // One read per call is enough: whatever is left keeps the socket readable.
        if (n > 0) return Peer::Here;
        if (n == 0) return Peer::Gone;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Peer::Here : Peer::Gone;
    }
}
