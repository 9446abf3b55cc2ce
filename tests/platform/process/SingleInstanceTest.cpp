#include "platform/process/SingleInstance.h"

#include "platform/base/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/OffMain.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* kHelperDirVariable = "LUMBRA_SINGLE_INSTANCE_DIR";
const char* kHelperAbstractVariable = "LUMBRA_SINGLE_INSTANCE_ABSTRACT";
const char* kHelperCacheVariable = "LUMBRA_SINGLE_INSTANCE_CACHE";

void say(const QByteArray& line) {
    const QByteArray text = "SI " + line + "\n";
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

// A name in the abstract socket namespace that no other test process uses.
QString privateAbstractName(const char* what) { return QString("lumbra-test-%1-%2").arg(::getpid()).arg(what); }

// This test binary started again as another copy of the program. It meets us in `dir` ("default"
// for the default folder, with no runtime folder and `cache` as the cache folder) or at `abstract`.
class OtherCopy {
public:
    explicit OtherCopy(const QString& dir, const QString& abstract = {}, const QString& cache = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHelperDirVariable, dir);
        env.insert(kHelperAbstractVariable, abstract);
        env.insert(kHelperCacheVariable, cache);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstanceHelper.DISABLED_OtherCopy"});
    }
    ~OtherCopy() {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    // The next line the copy reported, without its marker; empty when none came in time.
    QByteArray nextLine(int timeoutMs = 5000) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            qsizetype end;
            while ((end = m_out.indexOf('\n')) >= 0) {
                const QByteArray line = m_out.left(end);
                m_out.remove(0, end + 1);
                if (line.startsWith("SI ")) return line.mid(3);
            }
            if (t.elapsed() > timeoutMs || !m_process.waitForReadyRead(int(timeoutMs - t.elapsed()))) return {};
            m_out += m_process.readAllStandardOutput();
        }
    }
    void crash() {
        m_process.kill();
        m_process.waitForFinished(2000);
    }

private:
    QProcess m_process;
    QByteArray m_out;
};

template <class P> bool spinUntil(P predicate, int timeoutMs = 3000) { return QTest::qWaitFor(predicate, timeoutMs); }

} // namespace

// Runs only when a SingleInstance test starts this binary as the other copy.
TEST(SingleInstanceHelper, DISABLED_OtherCopy) {
    QString dir = qEnvironmentVariable(kHelperDirVariable);
    if (dir.isEmpty()) GTEST_SKIP() << "started only by the SingleInstance tests";
    if (dir == "default") {
        dir.clear();
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", qgetenv(kHelperCacheVariable));
    }
    SingleInstance instance({dir, qEnvironmentVariable(kHelperAbstractVariable)});
    const bool primary = instance.tryBecomePrimary();
    say(primary ? "primary" : "busy");
    if (!primary) return;
    QEventLoop loop;
    QObject::connect(&instance, &SingleInstance::reopenRequested, [] { say("reopen"); });
    QObject::connect(&instance, &SingleInstance::urlReceived, [](const QString& url) { say("url " + url.toUtf8()); });
    // Ends with the test that started it (its end of standard input closes), or after a minute.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(SingleInstance, SecondProcessHandsOverAndACrashedPrimaryIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OtherCopy other(dir.path());
    ASSERT_EQ(other.nextLine(), "primary");

    SingleInstance self(dir.path());
    EXPECT_FALSE(self.tryBecomePrimary());
    EXPECT_TRUE(
        SingleInstance::sendToPrimary("url lumbra://show?title=Hi%20there&message=%E2%9C%93", 2000, dir.path()));
    EXPECT_EQ(other.nextLine(), "url lumbra://show?title=Hi%20there&message=%E2%9C%93");
    EXPECT_TRUE(SingleInstance::sendToPrimary("reopen", 2000, dir.path()));
    EXPECT_EQ(other.nextLine(), "reopen");
    EXPECT_FALSE(SingleInstance::sendToPrimary("open sesame", 2000, dir.path()));
    EXPECT_FALSE(SingleInstance::sendToPrimary("url ", 2000, dir.path()));

    // A primary that dies leaves its lock and socket files behind.
    other.crash();
    const QString socketPath = dir.path() + "/" + SingleInstance::instanceName();
    ASSERT_TRUE(QFile::exists(socketPath));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(SingleInstance::sendToPrimary("reopen", 2000, dir.path()));
    EXPECT_LT(t.elapsed(), 1000);

    ASSERT_TRUE(self.tryBecomePrimary());
    ASSERT_TRUE(self.isListening());
    QSignalSpy reopen(&self, &SingleInstance::reopenRequested);
    EXPECT_TRUE(offMain([&] { return SingleInstance::sendToPrimary("reopen", 2000, dir.path()); }));
    EXPECT_TRUE(spinUntil([&] { return reopen.count() == 1; }));
}

TEST(SingleInstance, LockIsHeldUntilThePrimaryGoes) {
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    ASSERT_TRUE(first->tryBecomePrimary());
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.tryBecomePrimary());
    QSignalSpy urls(first.get(), &SingleInstance::urlReceived);
    EXPECT_TRUE(
        offMain([&] { return SingleInstance::sendToPrimary("url lumbra://show?message=x", 2000, dir.path()); }));
    ASSERT_TRUE(spinUntil([&] { return urls.count() == 1; }));
    EXPECT_EQ(urls.at(0).at(0).toString(), "lumbra://show?message=x");
    first.reset();
    EXPECT_TRUE(second.tryBecomePrimary());
    EXPECT_TRUE(second.isListening());
}

TEST(SingleInstance, ConnectionsAreBoundedInSizeAndTime) {
    ScopedManualClock clock;
    QTemporaryDir dir;
    SingleInstance primary(dir.path());
    ASSERT_TRUE(primary.tryBecomePrimary());
    QSignalSpy reopen(&primary, &SingleInstance::reopenRequested);
    QSignalSpy urls(&primary, &SingleInstance::urlReceived);
    const QString path = dir.path() + "/" + SingleInstance::instanceName();

    // Past the size limit without a line end: dropped, nothing delivered.
    QLocalSocket flood;
    flood.connectToServer(path);
    ASSERT_TRUE(flood.waitForConnected(1000));
    flood.write("url " + QByteArray(SingleInstance::kMaxMessageBytes, 'a') + "\n");
    EXPECT_TRUE(spinUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }));

    // Silent past the time limit: dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the dropped connection's deadline goes
    const int deadlines = clock.clock.pending();
    QLocalSocket slow;
    slow.connectToServer(path);
    ASSERT_TRUE(slow.waitForConnected(1000));
    slow.write("reo");
    ASSERT_TRUE(spinUntil([&] { return clock.clock.pending() > deadlines; })) << "the connection has no deadline";
    clock.clock.advance(SingleInstance::kConnectionSeconds - 0.1);
    // A drop closes the server's end at once, so the next turn of the loop would see it here.
    QCoreApplication::processEvents();
    EXPECT_EQ(slow.state(), QLocalSocket::ConnectedState);
    clock.clock.advance(0.2);
    EXPECT_TRUE(spinUntil([&] { return slow.state() == QLocalSocket::UnconnectedState; }));

    // A line of exactly the limit is heard; an empty url and unknown words are answered but ignored.
    const auto exchange = [&](const QByteArray& line) {
        QLocalSocket s;
        s.connectToServer(path);
        if (!s.waitForConnected(1000)) return QByteArray("no connection");
        s.write(line);
        QByteArray answer;
        spinUntil([&] {
            answer += s.readAll();
            return answer.contains('\n');
        });
        return answer;
    };
    const QByteArray longUrl = "lumbra://" + QByteArray(SingleInstance::kMaxMessageBytes - 14, 'x');
    EXPECT_EQ(exchange("url " + longUrl + "\n"), "ok\n");
    EXPECT_EQ(exchange("url \n"), "unknown\n");
    EXPECT_EQ(exchange("REOPEN\n"), "unknown\n");
    EXPECT_EQ(exchange("reopen\n"), "ok\n");
    EXPECT_TRUE(spinUntil([&] { return reopen.count() == 1 && urls.count() == 1; }));
    EXPECT_EQ(urls.at(0).at(0).toString().toUtf8(), longUrl);
}

TEST(SingleInstance, MessagesThatAreNotOneShortLineAreNotSent) {
    QTemporaryDir dir;
    EXPECT_FALSE(SingleInstance::sendToPrimary("", 100, dir.path()));
    EXPECT_FALSE(SingleInstance::sendToPrimary("url a\nreopen", 100, dir.path()));
    EXPECT_FALSE(SingleInstance::sendToPrimary("url a\r", 100, dir.path()));
    EXPECT_FALSE(
        SingleInstance::sendToPrimary("url " + QString(SingleInstance::kMaxMessageBytes, 'x'), 100, dir.path()));
    // Nobody listening at all.
    EXPECT_FALSE(SingleInstance::sendToPrimary("reopen", 100, dir.path()));
}

TEST(SingleInstance, FolderOthersCanWriteIsNeverUsed) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    const SingleInstance::Place place(dir.path(), privateAbstractName("open"));
    SingleInstance instance(place);
    // Neither locks nor listens where a stranger could have planted files, yet stays the only copy.
    EXPECT_TRUE(instance.tryBecomePrimary());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    SingleInstance second(place);
    EXPECT_FALSE(second.tryBecomePrimary());
    QSignalSpy reopen(&instance, &SingleInstance::reopenRequested);
    EXPECT_TRUE(offMain([&] { return SingleInstance::sendToPrimary("reopen", 2000, place); }));
    EXPECT_TRUE(spinUntil([&] { return reopen.count() == 1; }));
}

TEST(SingleInstance, DefaultFolderIsThePrivateRuntimeFolder) {
    EXPECT_EQ(SingleInstance::instanceName(), QString("lumbra-%1").arg(::geteuid()));
    EXPECT_EQ(SingleInstance::defaultDirectory(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // A runtime folder others can write, or none, is passed over for a private one in the cache
    // folder, never one in the temp folder that all users share.
    QTemporaryDir open, temp, cache;
    QFile::setPermissions(open.path(), QFile::Permissions(0x7777));
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path() + "/deeper/cache"));
    const QString fallback = cache.path() + "/deeper/cache/" + SingleInstance::instanceName();
    for (const QByteArray& runtime : {QFile::encodeName(open.path()), QByteArray(), QByteArray("relative")}) {
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstance::defaultDirectory(), fallback) << runtime.constData();
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    // Without XDG_CACHE_HOME, the cache folder in the home folder.
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(SingleInstance::defaultDirectory(), QDir::homePath() + "/.cache/" + SingleInstance::instanceName());
}

// Whatever stands at the fallback's name before us must be a real folder of ours that only we can
// change; anything else is passed over, never followed or used.
TEST(SingleInstance, APlantedFallbackFolderIsRefused) {
    QTemporaryDir cache, elsewhere;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString path = cache.path() + "/" + SingleInstance::instanceName();
    const QByteArray native = QFile::encodeName(path);
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<bool()> plant;
        bool used;
    } cases[] = {
        {"our own folder", [&] { return ::mkdir(native, 0700) == 0; }, true},
        {"our own folder others may read", [&] { return ::mkdir(native, 0700) == 0 && ::chmod(native, 0755) == 0; },
         true},
        {"our own folder others may write", [&] { return ::mkdir(native, 0700) == 0 && ::chmod(native, 0733) == 0; },
         false},
        {"a link to a private folder of ours",
         [&] { return ::symlink(QFile::encodeName(elsewhere.path()).constData(), native) == 0; }, false},
        {"a dangling link", [&] { return ::symlink("/nonexistent/lumbra", native) == 0; }, false},
        {"a plain file", [&] { return QFile(path).open(QIODevice::WriteOnly); }, false},
        {"another user's folder",
         [&] { return root && ::mkdir(native, 0700) == 0 && ::chown(native, 65534, 65534) == 0; }, false},
    };
    for (const auto& c : cases) {
        ::rmdir(native);
        ::unlink(native);
        if (!c.plant()) {
            EXPECT_STREQ(c.what, "another user's folder") << "could not plant " << c.what;
            continue; // needs root to give a folder away
        }
        EXPECT_EQ(SingleInstance::defaultDirectory(), c.used ? path : QString()) << c.what;
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << c.what;
    }
    // A cache folder others can swap things in is no place either, unless it is sticky.
    ::rmdir(native);
    ::unlink(native);
    ASSERT_EQ(::chmod(QFile::encodeName(cache.path()), 0777), 0);
    EXPECT_EQ(SingleInstance::defaultDirectory(), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(cache.path()), 01777), 0);
    EXPECT_EQ(SingleInstance::defaultDirectory(), path);
}

// Without a runtime folder, and with a stranger's link where the temp folder's fallback used to be,
// two copies still meet in the cache folder: one island, and the second hands over.
TEST(SingleInstance, WithoutARuntimeFolderCopiesMeetInTheCacheFolder) {
    QTemporaryDir cache, temp, elsewhere;
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(temp.path() + "/" + SingleInstance::instanceName()).constData()),
              0);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString abstract = privateAbstractName("cache");
    OtherCopy other("default", abstract, cache.path());
    ASSERT_EQ(other.nextLine(), "primary");
    const QString folder = cache.path() + "/" + SingleInstance::instanceName();
    EXPECT_TRUE(QFile::exists(folder + "/" + SingleInstance::instanceName() + ".lock"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    SingleInstance self({{}, abstract});
    EXPECT_FALSE(self.tryBecomePrimary());
    EXPECT_TRUE(SingleInstance::sendToPrimary("url lumbra://show?message=x", 2000, {{}, abstract}));
    EXPECT_EQ(other.nextLine(), "url lumbra://show?message=x");
}

// With no private folder anywhere the first copy runs and the second is still refused: they meet at
// a name in the abstract namespace, which is free again once the first is gone.
TEST(SingleInstance, WithNoPrivateFolderASecondCopyIsStillRefused) {
    QTemporaryDir cache, elsewhere;
    const QString abstract = privateAbstractName("none");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(cache.path() + "/" + SingleInstance::instanceName()).constData()),
              0);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ASSERT_EQ(SingleInstance::defaultDirectory(), QString());
    OtherCopy other("default", abstract, cache.path());
    ASSERT_EQ(other.nextLine(), "primary");

    SingleInstance self({{}, abstract});
    EXPECT_FALSE(self.tryBecomePrimary());
    EXPECT_TRUE(SingleInstance::sendToPrimary("reopen", 2000, {{}, abstract}));
    EXPECT_EQ(other.nextLine(), "reopen");
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    other.crash();
    EXPECT_TRUE(self.tryBecomePrimary());
    EXPECT_TRUE(self.isListening());
    QString why;
    SingleInstance third({{}, abstract});
    EXPECT_FALSE(third.tryBecomePrimary());
    QSignalSpy urls(&self, &SingleInstance::urlReceived);
    EXPECT_TRUE(offMain([&] {
        return SingleInstance::sendToPrimary("url lumbra://show?message=y", 2000, {{}, abstract}, &why);
    })) << why.toStdString();
    EXPECT_TRUE(spinUntil([&] { return urls.count() == 1; }));
}

TEST(SingleInstance, OnlyTheSameUserIsAllowed) {
    const struct {
        uid_t peer, self;
        bool allowed;
    } cases[] = {{1000, 1000, true}, {0, 0, true}, {0, 1000, false}, {1000, 0, false}, {1001, 1000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SingleInstance::uidAllowed(c.peer, c.self), c.allowed) << c.peer << " " << c.self;

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(SingleInstance::peerAllowed(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(SingleInstance::peerAllowed(pipeEnds[0]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_FALSE(SingleInstance::peerAllowed(-1));
}

TEST(SingleInstance, PeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QByteArray path = QFile::encodeName(dir.path() + "/s");
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::chmod(path.constData(), 0777);
    ASSERT_EQ(::listen(listener, 1), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls in the forked child.
        if (::setuid(65534) != 0) ::_exit(2);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(3);
        char c;
        [[maybe_unused]] auto n = ::read(s, &c, 1);
        ::_exit(0);
    }
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(SingleInstance::peerAllowed(accepted));
    ::close(accepted);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(listener);
}

namespace {

// Abstract names bound by another user (nobody) in a child process, held until the test ends.
class StrangerHolds {
public:
    explicit StrangerHolds(const QStringList& names) {
        std::vector<std::pair<sockaddr_un, socklen_t>> addresses;
        for (const QString& name : names) {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const QByteArray bytes = name.toUtf8();
            std::memcpy(addr.sun_path + 1, bytes.constData(), size_t(bytes.size()));
            addresses.emplace_back(addr, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + bytes.size()));
        }
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            // Only async-signal-safe calls in the forked child.
            ::close(ready[0]);
            ::close(hold[1]);
            if (::setuid(65534) != 0) ::_exit(2);
            for (auto& [addr, length] : addresses) {
                const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), length) != 0 || ::listen(s, 8) != 0)
                    ::_exit(3);
            }
            const char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(4);
            char buf;
            while (::read(hold[0], &buf, 1) > 0) {}
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char c = 0;
        m_ready = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~StrangerHolds() {
        if (m_hold >= 0) ::close(m_hold);
        if (m_child > 0) ::waitpid(m_child, nullptr, 0);
    }
    bool ready() const { return m_ready; }

private:
    pid_t m_child = -1;
    int m_hold = -1;
    bool m_ready = false;
};

} // namespace

// Anyone can bind a name in the abstract namespace: another user who took ours first must not keep
// this user's copy from running, nor receive its hand-overs.
TEST(SingleInstance, AbstractNamesHeldByAnotherUserArePassedOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    QTemporaryDir shared;
    ::chmod(QFile::encodeName(shared.path()).constData(), 0777); // never used: others can write it
    const struct {
        const char* what;
        const char* tag;
        int held; // of the series, from the first
        bool runs;
    } cases[] = {{"the first name taken", "first", 1, true},
                 {"three taken", "three", 3, true},
                 {"every name taken", "every", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = privateAbstractName(c.tag);
        QStringList names{base};
        for (int i = 1; i < c.held; ++i) names << base + "-" + QString::number(i);
        StrangerHolds stranger(names.mid(0, c.held));
        ASSERT_TRUE(stranger.ready());
        const SingleInstance::Place place(shared.path(), base);

        SingleInstance self(place);
        EXPECT_EQ(self.tryBecomePrimary(), c.runs);
        QSignalSpy reopened(&self, &SingleInstance::reopenRequested);
        QString why;
        const bool taken = offMain([&] { return SingleInstance::sendToPrimary("reopen", 2000, place, &why); });
        if (!c.runs) {
            EXPECT_TRUE(self.refusal().contains("held by other users' programs")) << self.refusal().toStdString();
            EXPECT_TRUE(self.refusal().contains("@" + base)) << self.refusal().toStdString();
            EXPECT_FALSE(taken);
            EXPECT_TRUE(why.contains("held by another user's program")) << why.toStdString();
            continue;
        }
        EXPECT_TRUE(self.refusal().isEmpty());
        EXPECT_TRUE(self.isListening());
        EXPECT_TRUE(taken) << why.toStdString();
        EXPECT_TRUE(spinUntil([&] { return reopened.count() == 1; }));
        // A second copy finds the first past the stranger and stays out, with no refusal of its own.
        SingleInstance second(place);
        EXPECT_FALSE(second.tryBecomePrimary());
        EXPECT_TRUE(second.refusal().isEmpty());
    }
}
