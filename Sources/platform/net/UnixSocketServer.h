#pragma once

#include "platform/net/UnixConnection.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QThreadPool;

// A small HTTP/1.1 server on a local stream socket: one request per connection, read up to the
// blank line and its Content-Length of body; the method, path and host are not looked at. Only
// peers running as this user are heard; anyone else is closed unanswered. Requests are read on
// a pool of the server's own, a few at a time, each within a time limit; whoever gets a request
// owns its connection and answers it (UnixConnection::respond) or lets it close unanswered.
class UnixSocketServer {
public:
    struct Limits {
        // Connections read at once; more are closed unanswered until one is done.
        int connections = 16;
        // Silence allowed between two reads, and the whole request's time.
        double readSeconds = 5;
        double requestSeconds = 10;
        // A request that reaches this many bytes unfinished is dropped.
        qint64 bytes = 8'000'000;
        // The pause before accepting again after the system ran short of descriptors or memory.
        double acceptPauseSeconds = 0.1;
    };
    // The longest socket path the address holds, in UTF-8 bytes, without its closing zero.
    static constexpr int kMaxPathBytes = 107;

    struct Request {
        // Names in lower case, values trimmed; of a repeated name the last one.
        QHash<QString, QString> headers;
        QByteArray body;
    };
    // Runs on a thread of the server's pool for each complete request.
    using Handler = std::function<void(Request request, std::unique_ptr<UnixConnection> connection)>;

    UnixSocketServer();
    explicit UnixSocketServer(Limits limits);
    // Stops accepting, cuts short the requests being read and waits for their handlers, and removes
    // the socket file when it is still this server's.
    ~UnixSocketServer();
    UnixSocketServer(const UnixSocketServer&) = delete;
    UnixSocketServer& operator=(const UnixSocketServer&) = delete;

    // Replaces whatever is at the path with a socket of mode 0600 and starts accepting on a thread
    // of its own. False, with the reason, when the path is too long or the socket cannot be made;
    // a server listens once.
    bool listen(const QString& path, Handler handler, QString* error = nullptr);
    // Accepting: false before listen and after accept failed for good. Then the socket file is
    // gone too, so clients learn at once that nobody listens.
    bool listening() const { return m_listening.load(); }

    // --- pieces, public for tests ---

    // Reads into `into` up to `capacity` bytes: the count read, 0 when the peer closed, below 0 on
    // an error or a time-out.
    using ByteSource = std::function<qint64(char* into, qint64 capacity)>;
    // One request from the source, none when it closed, failed or sent `cap` bytes or more without
    // completing one. A Content-Length that is missing, not a number, negative or above the cap
    // counts as 0.
    static std::optional<Request> readRequest(const ByteSource& source, qint64 cap);

    enum class AcceptFailure { Again, Pause, Fatal };
    // What an accept error means: try again at once, pause first (the system is short of
    // descriptors or memory, or the connection was dropped), or stop serving.
    static AcceptFailure classify(int error);

private:
    void acceptLoop();
    void serve(std::unique_ptr<UnixConnection> connection);
    void removeSocketFile();

    Limits m_limits;
    Handler m_handler;
    QString m_path;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    // The socket file as bound, so only our own file is removed.
    quint64 m_device = 0, m_inode = 0;
    std::atomic<bool> m_listening{false};
    std::atomic<int> m_active{0};
    std::unique_ptr<QThreadPool> m_pool;
    std::thread m_acceptor;
};
