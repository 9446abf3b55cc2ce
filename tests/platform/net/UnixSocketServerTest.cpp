// The local HTTP server of the agent bridge: how a request is read whatever the chunks, and a real
// socket with raw clients that speak, stay silent, trickle, crowd in or are another user.
#include "platform/net/UnixSocketServer.h"
#include "platform/net/PeerWatch.h"
#include "platform/net/UnixConnection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "support/OffMain.h"
#include "support/SocketAsUser.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

using Request = UnixSocketServer::Request;

// Hands out the parts one per read (split further when a read asks for less), then `end`.
struct Chunks {
    QList<QByteArray> parts;
    qint64 end = 0; // 0: the peer closed; -1: a failed read
    qint64 consumed = 0;

    UnixSocketServer::ByteSource source() {
        return [this](char* into, qint64 capacity) -> qint64 {
            if (parts.isEmpty()) return end;
            QByteArray& next = parts.first();
            const qint64 n = std::min<qint64>(capacity, next.size());
            std::memcpy(into, next.constData(), size_t(n));
            next.remove(0, n);
            if (next.isEmpty()) parts.removeFirst();
            consumed += n;
            return n;
        };
    }
};

constexpr qint64 kCap = 8'000'000;

TEST(HttpRequestReader, ReadsOneRequestWhateverTheChunks) {
    const QByteArray head = "POST /claude HTTP/1.1\r\nHost: lumbra\r\n";
    struct Case {
        const char* name;
        QList<QByteArray> parts;
        qint64 end;
        std::optional<QByteArray> body; // none: no request
        QHash<QString, QString> headers = {};
    };
    const QList<Case> cases{
        {"whole", {head + "Content-Length: 2\r\n\r\nhi"}, 0, "hi"},
        {"head split over reads", {"POST / HTTP/1.1\r\nCont", "ent-Len", "gth: 2\r\n", "\r\nhi"}, 0, "hi"},
        {"terminator split across two reads", {head + "Content-Length: 2\r\n\r", "\nhi"}, 0, "hi"},
        {"terminator split three ways", {head + "Content-Length: 2\r", "\n\r", "\nhi"}, 0, "hi"},
        {"length 10 as 4 + 6", {head + "Content-Length: 10\r\n\r\n", "0123", "456789"}, 0, "0123456789"},
        {"12 sent, 10 taken", {head + "Content-Length: 10\r\n\r\n0123456789ab"}, 0, "0123456789"},
        {"capital names",
         {"POST / HTTP/1.1\r\nCONTENT-LENGTH: 3\r\nX-PID: 42\r\n\r\nabc"},
         0,
         "abc",
         {{"content-length", "3"}, {"x-pid", "42"}}},
        {"values trimmed, names not, the later of two wins",
         {"GET x\r\nX-Pid :  7 \r\nx-pid: 8\r\nX-Pid:  9\t\r\nContent-Length: 0\r\n\r\n"},
         0,
         "",
         {{"x-pid ", "7"}, {"x-pid", "9"}}},
        {"a line without a colon is skipped",
         {"anything at all\r\nno colon here\r\nContent-Length: 1\r\n\r\nz"},
         0,
         "z",
         {{"content-length", "1"}}},
        {"no length: empty body", {head + "\r\nignored"}, 0, ""},
        {"garbage length", {head + "Content-Length: ten\r\n\r\nignored"}, 0, ""},
        {"negative length", {head + "Content-Length: -5\r\n\r\nignored"}, 0, ""},
        {"length above the cap", {head + "Content-Length: 9000000\r\n\r\nignored"}, 0, ""},
        {"closed before the blank line", {head}, 0, std::nullopt},
        {"closed inside the body", {head + "Content-Length: 5\r\n\r\nab"}, 0, std::nullopt},
        {"a failed read", {head + "Content-Length: 5\r\n\r\nab"}, -1, std::nullopt},
        {"nothing at all", {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chunks chunks{c.parts, c.end};
        const std::optional<Request> got = UnixSocketServer::readRequest(chunks.source(), kCap);
        ASSERT_EQ(got.has_value(), c.body.has_value());
        if (!got) continue;
        EXPECT_EQ(got->body, *c.body);
        for (auto it = c.headers.cbegin(); it != c.headers.cend(); ++it)
            EXPECT_EQ(got->headers.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
}

TEST(HttpRequestReader, StopsReadingAtTheCap) {
    // Endless bytes without a blank line: given up at the cap, without reading on.
    qint64 consumed = 0;
    const auto flood = [&](char* into, qint64 capacity) {
        std::memset(into, 'a', size_t(capacity));
        consumed += capacity;
        return capacity;
    };
    EXPECT_FALSE(UnixSocketServer::readRequest(flood, kCap));
    EXPECT_GE(consumed, kCap);
    EXPECT_LT(consumed, kCap + 65536);

    // A request that stays below the cap is read whole; one that reaches it is not.
    const QByteArray head = "POST / HTTP/1.1\r\nContent-Length: ";
    for (const qint64 total : {kCap - 1, kCap}) {
        // Seven digits of length and the blank line.
        const qint64 body = total - head.size() - 7 - 4;
        const QByteArray prefix = head + QByteArray::number(body) + "\r\n\r\n";
        ASSERT_EQ(prefix.size() + body, total);
        Chunks chunks{{prefix + QByteArray(body, 'b')}};
        const auto got = UnixSocketServer::readRequest(chunks.source(), kCap);
        EXPECT_EQ(got.has_value(), total < kCap) << total;
        if (got) { EXPECT_EQ(got->body.size(), body); }
    }
}

TEST(UnixSocketServer, AcceptErrorsOfShortSupplyPauseOthersStop) {
    using F = UnixSocketServer::AcceptFailure;
    const QList<std::pair<int, F>> cases{
        {EINTR, F::Again},   {EAGAIN, F::Again}, {ECONNABORTED, F::Pause}, {EMFILE, F::Pause}, {ENFILE, F::Pause},
        {ENOBUFS, F::Pause}, {ENOMEM, F::Pause}, {EBADF, F::Fatal},        {EINVAL, F::Fatal}, {ENOTSOCK, F::Fatal},
    };
    for (const auto& [error, failure] : cases) EXPECT_EQ(UnixSocketServer::classify(error), failure) << error;
}

// --- a raw client ---

class Client {
public:
    explicit Client(const QString& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(a.sun_path, native.constData(), size_t(native.size()));
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    void send(const QByteArray& bytes) {
        ASSERT_EQ(::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
    }
    // A send that may find the server gone.
    void trySend(const QByteArray& bytes) { (void)::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // What came until the server closed; none when it did not close within the wait.
    std::optional<QByteArray> untilClosed(int waitMs = 5000, const std::function<void()>& meanwhile = {},
                                          int everyMs = 100) {
        QByteArray got;
        QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, int(std::min<qint64>(everyMs, deadline.remainingTime()))) == 0) {
                if (meanwhile) meanwhile();
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return got;
            got.append(buffer, n);
        }
        return std::nullopt;
    }
    // Whether the server has closed its end by now, without waiting.
    bool closedNow() {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 0) return false;
        char c;
        return ::recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

const QByteArray kRequest = "POST /claude HTTP/1.1\r\nHost: lumbra\r\nContent-Length: 7\r\n\r\n{\"a\":1}";

// A server whose handler answers with a fixed body and counts what it heard.
struct Answering {
    explicit Answering(UnixSocketServer::Limits limits = {}) : server(limits) {}
    bool listen(const QString& path) {
        return server.listen(path, [this](Request request, std::unique_ptr<UnixConnection> connection) {
            {
                QMutexLocker lock(&mutex);
                bodies << request.body;
            }
            connection->respond(QByteArrayLiteral("{\"ok\":true}"));
        });
    }
    int heard() {
        QMutexLocker lock(&mutex);
        return int(bodies.size());
    }
    UnixSocketServer server;
    QMutex mutex;
    QList<QByteArray> bodies;
};

const QByteArray kAnswer = UnixConnection::replyBytes(QByteArrayLiteral("{\"ok\":true}"));

// An answering server on a socket of its own.
struct Served {
    explicit Served(UnixSocketServer::Limits limits = {}) : server(limits) {
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath("s.sock");
        EXPECT_TRUE(server.listen(path));
    }
    QTemporaryDir dir;
    QString path;
    Answering server;
};

TEST(UnixSocketServer, ListensOnAPrivateSocketUpTo107Bytes) {
    QTemporaryDir dir(QDir::tempPath() + "/uss-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path() + '/';
    const auto named = [&](int bytes) { return base + QString(bytes - int(QFile::encodeName(base).size()), 'p'); };
    ASSERT_GT(107, QFile::encodeName(base).size());

    // Whatever was at the path makes way.
    const QString longest = named(107);
    {
        QFile stale(longest);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    UnixSocketServer fits;
    QString why;
    ASSERT_TRUE(fits.listen(
        longest, [](Request, std::unique_ptr<UnixConnection>) {}, &why))
        << why.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(longest).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(Client(longest).connected());

    UnixSocketServer tooLong;
    EXPECT_FALSE(tooLong.listen(
        named(108), [](Request, std::unique_ptr<UnixConnection>) {}, &why));
    EXPECT_TRUE(why.contains("107")) << why.toStdString();
    EXPECT_FALSE(tooLong.listening());
}

TEST(UnixSocketServer, AnswersARequestAndDropsSilentAndTricklingClients) {
    UnixSocketServer::Limits limits;
    limits.readSeconds = 0.2;
    limits.requestSeconds = 1;
    Served served(limits);
    const QString& path = served.path;

    Client speaks(path);
    speaks.send(kRequest);
    EXPECT_EQ(speaks.untilClosed().value_or("(still open)"), kAnswer);

    QElapsedTimer clock;
    clock.start();
    Client silent(path);
    EXPECT_EQ(silent.untilClosed().value_or("(still open)"), "");
    EXPECT_GE(clock.elapsed(), 150);

    // A byte every 0.1 s never lets the read time out; the request's own limit ends it.
    Client trickles(path);
    clock.restart();
    EXPECT_EQ(trickles.untilClosed(5000, [&] { trickles.trySend("P"); }).value_or("(still open)"), "");
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(served.server.heard(), 1);
}

TEST(UnixSocketServer, ClosesConnectionsBeyondTheCapAtOnce) {
    UnixSocketServer::Limits limits;
    limits.connections = 2;
    // Silence is allowed far longer than the third waits, so a close within the wait is the cap's.
    limits.readSeconds = 30;
    limits.requestSeconds = 60;
    Served served(limits);
    const QString& path = served.path;
    Client first(path), second(path), third(path);
    // The two being read hold their places; the third is closed without waiting for them.
    EXPECT_EQ(third.untilClosed(10000).value_or("(still open)"), "");
    EXPECT_FALSE(first.closedNow());
    first.send(kRequest);
    EXPECT_EQ(first.untilClosed().value_or("(still open)"), kAnswer);
    // A place is free again: the first's close reaches its client a moment before the server counts
    // its place free, so a newcomer in that moment is turned away and tries again.
    std::optional<QByteArray> answer;
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired() && answer != kAnswer;) {
        Client fourth(path);
        fourth.trySend(kRequest);
        answer = fourth.untilClosed();
    }
    EXPECT_EQ(answer.value_or("(still open)"), kAnswer);
    EXPECT_FALSE(second.closedNow());
}

TEST(UnixSocketServer, AnotherUserIsClosedUnanswered) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a client as another user";
    if (!QFile::exists("/usr/bin/setpriv") || !QFile::exists("/usr/bin/curl"))
        GTEST_SKIP() << "needs /usr/bin/setpriv and /usr/bin/curl";
    Served served;
    const QString& path = served.path;
    Answering& server = served.server;
    // Opened wide for this test alone, so the peer check is all that stands in the way.
    ASSERT_EQ(::chmod(QFile::encodeName(served.dir.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    const auto post = [path](const QStringList& as) {
        return SocketAsUser::ask(as, path, {"--data-binary", "{}"}, "http://lumbra/claude");
    };
    EXPECT_EQ(post(SocketAsUser::kNobody), "");
    EXPECT_EQ(server.heard(), 0);
    EXPECT_EQ(post(SocketAsUser::kUs), "{\"ok\":true}");
    EXPECT_EQ(server.heard(), 1);
}

TEST(UnixSocketServer, RemovesOnlyItsOwnSocketFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("s.sock");
    {
        UnixSocketServer server;
        ASSERT_TRUE(server.listen(path, [](Request, std::unique_ptr<UnixConnection>) {}));
    }
    EXPECT_FALSE(QFile::exists(path));

    auto first = std::make_unique<UnixSocketServer>();
    ASSERT_TRUE(first->listen(path, [](Request, std::unique_ptr<UnixConnection>) {}));
    // A later listener took the path over: the first one leaves its socket alone.
    Answering later;
    ASSERT_TRUE(later.listen(path));
    first.reset();
    Client client(path);
    ASSERT_TRUE(client.connected());
    client.send(kRequest);
    EXPECT_EQ(client.untilClosed().value_or("(still open)"), kAnswer);
}

// --- a connection ---

struct Pair {
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~Pair() {
        if (fds[1] >= 0) ::close(fds[1]);
    }
    // Our end as a connection; the other end stays with the test.
    std::unique_ptr<UnixConnection> ours() { return std::make_unique<UnixConnection>(std::exchange(fds[0], -1)); }
    void closePeer() { ::close(std::exchange(fds[1], -1)); }
    QByteArray read() {
        QByteArray got;
        char buffer[65536];
        for (ssize_t n; (n = ::recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) got.append(buffer, n);
        return got;
    }
    int fds[2] = {-1, -1};
};

TEST(UnixConnection, RepliesExactlyAndNeverHangsOrDiesOnItsPeer) {
    Pair pair;
    auto c = pair.ours();
    EXPECT_EQ(c->peerPid(), ::getpid());
    EXPECT_TRUE(c->peerIsUs());
    c->respond(std::nullopt);
    EXPECT_EQ(pair.read(), "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n");
    c->respond(QByteArrayLiteral("{}"));
    EXPECT_TRUE(pair.read().endsWith("Content-Length: 2\r\nConnection: close\r\n\r\n{}"));

    // A peer that reads nothing holds the writer for the reply's time at most.
    QElapsedTimer clock;
    clock.start();
    c->respond(QByteArray(8'000'000, 'x'));
    EXPECT_LT(clock.elapsed(), qint64(UnixConnection::kReplySeconds * 1000) + 2000);
    EXPECT_LT(pair.read().size(), 8'000'000);

    // A peer that is gone raises no signal that would end the program.
    pair.closePeer();
    c->respond(QByteArrayLiteral("{}"));
    EXPECT_EQ(c->drain(), UnixConnection::Peer::Gone);
}

int bytesWaiting(int fd) {
    int n = 0;
    ::ioctl(fd, FIONREAD, &n);
    return n;
}

TEST(PeerWatch, TellsWhenThePeerGoesAndDropsWhatItSends) {
    Pair pair;
    auto connection = pair.ours();
    const int fd = connection->fd();
    PeerWatch watch(std::move(connection));
    QSignalSpy gone(&watch, &PeerWatch::gone);
    ASSERT_EQ(::send(pair.fds[1], "abc", 3, MSG_NOSIGNAL), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bytesWaiting(fd) == 0; }, 5000));
    EXPECT_EQ(gone.count(), 0);
    pair.closePeer();
    EXPECT_TRUE(gone.wait(5000));
    EXPECT_EQ(gone.count(), 1);
    watch.close();
    EXPECT_EQ(watch.connection(), nullptr);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

} // namespace
