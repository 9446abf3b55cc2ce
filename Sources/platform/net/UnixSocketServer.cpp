/*
 * Accepts connections on a Unix stream socket and turns each into at most one parsed request for
 * the handler. listen sets everything up and starts one accepting thread; that thread checks the
 * peer and the connection count, then hands the connection to a pool thread, where serve reads the
 * request and passes it on. The threads share the count of active connections and an eventfd. It
 * is written once, on destruction, and nothing reads it back, so it stays signalled and wakes the
 * accepting, pausing and reading waits alike.
 */
#include "platform/net/UnixSocketServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThreadPool>

#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The address is zeroed before the path is copied in, so 107 bytes of path in the 108-byte field
// still leave a closing zero.
static_assert(sizeof(sockaddr_un::sun_path) == UnixSocketServer::kMaxPathBytes + 1);

namespace {

constexpr int kBacklog = 8;
constexpr qint64 kReadChunk = 65536;
const QByteArray kHeadEnd = QByteArrayLiteral("\r\n\r\n");

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Waits until the descriptor can be read, the wake descriptor is signalled or the time is up.
// True only for the first.
bool readable(int fd, int wakeFd, qint64 timeoutMs) {
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, wakeFd >= 0 ? 2 : 1, int(std::min<qint64>(timeoutMs, INT_MAX)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        // The wake descriptor is looked at first, so stopping wins even when request bytes are
        // waiting too.
        if (wakeFd >= 0 && fds[1].revents) return false;
        return fds[0].revents != 0;
    }
}

std::optional<qint64> contentLength(const QHash<QString, QString>& headers, qint64 cap) {
    const auto it = headers.constFind(QStringLiteral("content-length"));
    if (it == headers.cend()) return std::nullopt;
    bool ok = false;
    const qint64 length = it->toLongLong(&ok, 10);
    if (!ok || length < 0 || length > cap) return std::nullopt;
    return length;
}

} // namespace

UnixSocketServer::UnixSocketServer() : UnixSocketServer(Limits{}) {}

UnixSocketServer::UnixSocketServer(Limits limits) : m_limits(limits) {}

UnixSocketServer::~UnixSocketServer() {
    m_listening = false;
    if (m_wakeFd >= 0) {
        const quint64 one = 1;
        (void)!::write(m_wakeFd, &one, sizeof one);
    }
    // The order matters: once the accepting thread is joined nobody adds work to the pool, and
    // once the pool is done nobody uses the descriptors or the handler. Only then may they go.
    if (m_acceptor.joinable()) m_acceptor.join();
    if (m_pool) m_pool->waitForDone();
    closeFd(m_listenFd);
    removeSocketFile();
    closeFd(m_wakeFd);
}

bool UnixSocketServer::listen(const QString& path, Handler handler, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // After accepting has failed for good the descriptor is -1 again but the thread is still
    // joinable, so a second listen is refused then too.
    if (m_acceptor.joinable() || m_listenFd >= 0) return fail(QStringLiteral("already listening"));
    const QByteArray native = QFile::encodeName(path);
    // A socket left by an earlier run, or anything else there, makes way.
    ::unlink(native.constData());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (native.isEmpty() || native.size() > kMaxPathBytes || native.contains('\0')) {
        closeFd(fd);
        return fail(QStringLiteral("the socket path is longer than %1 bytes").arg(kMaxPathBytes));
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const auto why = [&] { return QString::fromLocal8Bit(std::strerror(errno)); };
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The reason is taken before closeFd, since close may overwrite errno.
        const QString reason = why();
        closeFd(fd);
        return fail(reason);
    }
    // Private before anyone can connect: nothing is accepted until listen below.
    struct stat bound {};
    if (::chmod(native.constData(), 0600) != 0 || ::stat(native.constData(), &bound) != 0 ||
        ::listen(fd, kBacklog) != 0) {
        const QString reason = why();
        closeFd(fd);
        ::unlink(native.constData());
        return fail(reason);
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        const QString reason = why();
        closeFd(fd);
        ::unlink(native.constData());
        return fail(reason);
    }
    // The accepting thread reads these members without a lock, so they are set before it starts.
    m_path = path;
    m_device = bound.st_dev;
    m_inode = bound.st_ino;
    m_listenFd = fd;
    m_handler = std::move(handler);
    m_pool = std::make_unique<QThreadPool>();
    m_pool->setMaxThreadCount(std::max(1, m_limits.connections));
    m_listening = true;
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

UnixSocketServer::AcceptFailure UnixSocketServer::classify(int error) {
    switch (error) {
    case EINTR:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have one value, a second case label would not compile.
    case EWOULDBLOCK:
#endif
        return AcceptFailure::Again;
    case ECONNABORTED:
    case EPROTO:
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    // When descriptors run short the connection stays queued and poll reports it again at once, so
    // retrying without a pause would spin.
    case ENOMEM: return AcceptFailure::Pause;
    default: return AcceptFailure::Fatal;
    }
}

void UnixSocketServer::acceptLoop() {
    const qint64 pauseMs = qint64(m_limits.acceptPauseSeconds * 1000);
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) break;
        if (fds[1].revents) return; // stopping
        // The listening socket is non-blocking, so a client that vanished between poll and here
        // gives EAGAIN instead of holding up this thread.
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const AcceptFailure failure = classify(errno);
            if (failure == AcceptFailure::Again) continue;
            if (failure == AcceptFailure::Pause) {
                // Sleeps unless the server is stopping meanwhile.
                if (readable(m_wakeFd, -1, pauseMs)) return;
                continue;
            }
            break;
        }
        auto connection = std::make_unique<UnixConnection>(fd);
        // Another user's process, or one too many at once: closed without a word.
        if (!connection->peerIsUs() || m_active.load() >= m_limits.connections) continue;
        // Only this thread raises the count, so nothing can slip past the limit between the test
        // above and this line.
        ++m_active;
        // QThreadPool takes a std::function, which must be copyable, so the unique_ptr travels as
        // a raw pointer and is owned again when the task runs.
        UnixConnection* owned = connection.release();
        m_pool->start([this, owned] { serve(std::unique_ptr<UnixConnection>(owned)); });
    }
    // Accepting has failed for good. Clients must not queue up behind a socket nobody serves: the
    // socket closes and its file goes, so the hook finds nobody at once.
    m_listening = false;
    closeFd(m_listenFd);
    removeSocketFile();
}

void UnixSocketServer::serve(std::unique_ptr<UnixConnection> connection) {
    // Lowers the count on every way out of serve, and only after the handler has returned, so a
    // slow handler keeps its place taken.
    struct Leave {
        std::atomic<int>& active;
        ~Leave() { --active; }
    } leave{m_active};
    const QDeadlineTimer deadline(qint64(m_limits.requestSeconds * 1000));
    const qint64 readMs = qint64(m_limits.readSeconds * 1000);
    const int fd = connection->fd();
    const ByteSource source = [&](char* into, qint64 capacity) -> qint64 {
        for (;;) {
            // The silence limit shrinks to whatever the whole request has left: with limits of 5
            // and 10 seconds, a read starting at 8 seconds waits for 2.
            const qint64 wait = std::min(readMs, deadline.remainingTime());
            if (wait <= 0 || !readable(fd, m_wakeFd, wait)) return -1;
            const ssize_t n = ::recv(fd, into, size_t(capacity), MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            return n;
        }
    };
    std::optional<Request> request = readRequest(source, m_limits.bytes);
    if (!request) return;
    m_handler(std::move(*request), std::move(connection));
}

std::optional<UnixSocketServer::Request> UnixSocketServer::readRequest(const ByteSource& source, qint64 cap) {
    QByteArray buffer;
    qsizetype searchFrom = 0;
    std::optional<Request> request;
    qsizetype bodyStart = 0;
    qint64 length = 0;
    for (;;) {
        // Tested before each read, so the buffer can pass the cap by less than one chunk.
        if (buffer.size() >= cap) return std::nullopt;
        if (!request) {
            const qsizetype end = buffer.indexOf(kHeadEnd, searchFrom);
            if (end >= 0) {
                request.emplace();
                const QStringList lines = QString::fromUtf8(buffer.constData(), end).split(QStringLiteral("\r\n"));
                // The request line (method, path) is not read.
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(u':');
                    if (colon < 0) continue;
                    request->headers.insert(lines[i].left(colon).toLower(), lines[i].mid(colon + 1).trimmed());
                }
                length = contentLength(request->headers, cap).value_or(0);
                bodyStart = end + kHeadEnd.size();
            } else {
                // The terminator may straddle the next read.
                searchFrom = std::max<qsizetype>(0, buffer.size() - (kHeadEnd.size() - 1));
            }
        }
        // Without a body the length is 0 and the head alone completes the request. With the head
        // ending at 56 the body starts at 60, so a length of 40 needs 100 bytes; any beyond are
        // ignored.
        if (request && buffer.size() - bodyStart >= length) {
            request->body = buffer.mid(bodyStart, length);
            return request;
        }
        const qsizetype before = buffer.size();
        buffer.resize(before + kReadChunk);
        const qint64 n = source(buffer.data() + before, kReadChunk);
        if (n <= 0) return std::nullopt;
        buffer.resize(before + std::min(n, kReadChunk));
    }
}

void UnixSocketServer::removeSocketFile() {
    if (m_path.isEmpty()) return;
    const QByteArray native = QFile::encodeName(m_path);
    struct stat now {};
    // Another program's file at the path (a later copy listening there) stays.
    if (::lstat(native.constData(), &now) == 0 && S_ISSOCK(now.st_mode) && quint64(now.st_dev) == m_device &&
        quint64(now.st_ino) == m_inode)
        ::unlink(native.constData());
    // An empty path marks the file as dealt with, so the destructor does nothing after the
    // accepting thread has been here.
    m_path.clear();
}
