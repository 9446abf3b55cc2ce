#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// One accepted connection of a local stream socket. It owns the descriptor and closes it when it
// goes. The peer's process and user are those the kernel recorded when the peer connected.
class UnixConnection {
public:
    // Takes the descriptor over; -1 makes a connection to nobody.
    explicit UnixConnection(int fd);
    ~UnixConnection();
    UnixConnection(const UnixConnection&) = delete;
    UnixConnection& operator=(const UnixConnection&) = delete;

    int fd() const { return m_fd; }
    // -1 when the kernel gave no credentials.
    qint64 peerPid() const { return m_peerPid; }
    qint64 peerUid() const { return m_peerUid; }
    // The peer runs as the user this program runs as.
    bool peerIsUs() const;

    // The longest one reply may take to write, so a peer that stops reading cannot hold the caller.
    static constexpr double kReplySeconds = 1;
    // Writes "HTTP/1.1 200 OK" with a JSON body, or none; a write that fails or runs out of time
    // drops the rest. A peer that went away raises no signal. The connection stays open.
    void respond(const std::optional<QByteArray>& body) const;
    // The reply's bytes exactly as respond writes them.
    static QByteArray replyBytes(const std::optional<QByteArray>& body);

    enum class Peer { Here, Gone };
    // Reads and drops whatever waits, without blocking: Gone at the end of the stream or on an
    // error, Here when the read found data or nothing yet.
    Peer drain() const;

private:
    int m_fd;
    qint64 m_peerPid = -1;
    qint64 m_peerUid = -1;
};
