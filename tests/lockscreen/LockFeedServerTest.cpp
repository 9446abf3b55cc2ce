// The lock feed's socket: a saver gets the snapshot at once, then each change as it happens
// instead of asking again and again, and only peers running as this user are answered.
#include "lockscreen/LockFeedServer.h"
#include "lockscreen/LockFeedClient.h"
#include "support/OffMain.h"
#include "support/SocketAsUser.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A listening server on a socket in a directory of its own. The order of the members matters: path
// is built from dir, and the server comes last because its callback reads the members above it
// through this. Destruction runs the other way, so the server goes before its directory. The
// callback reads title when it is called, so a test changes the next snapshot by assigning title.
struct Fed {
    QTemporaryDir dir;
    QString path = dir.filePath("lock-feed.sock");
    int reads = 0;
    QString title = "First";
    LockFeedServer server{[this] {
        ++reads;
        LockFeedWire::Snapshot s;
        s.reading.music = {QString("Player"), title, "Band", true, {}};
        s.settings = {{"lockScreen.widgets", true}};
        return s;
    }};
    // gtest's ASSERT macros return from the function and can't stand in a constructor, so a failed
    // listen is recorded here and the test runs on.
    Fed() { EXPECT_TRUE(server.listen(path)); }
};
} // namespace

TEST(LockFeedServer, ASaverGetsTheSnapshotAndThenEachChange) {
    Fed fed;
    LockFeedClient client(fed.path);
    QList<LockFeedWire::Snapshot> got;
    QObject::connect(&client, &LockFeedClient::received, [&](const LockFeedWire::Snapshot& s) { got << s; });
    // The slot is connected before start(), so the first snapshot can't slip by unseen.
    client.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 1; }, 20000));
    EXPECT_EQ(got[0].reading.music.title, "First");
    EXPECT_TRUE(client.holding());
    EXPECT_EQ(fed.reads, 1);

    // Set before changed(), so the callback finds "Second" whenever the server gets round to
    // reading.
    fed.title = "Second";
    fed.server.changed();
    fed.server.changed(); // a burst is read once
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, 20000));
    EXPECT_EQ(got[1].reading.music.title, "Second");
    // The callback leaves version at its default in both reads, so the growth has to come from
    // outside it.
    EXPECT_GT(got[1].version, got[0].version);
    // One read for the first snapshot and one for the two changed() calls; without the merging it
    // would be three.
    EXPECT_EQ(fed.reads, 2);
}

TEST(LockFeedServer, WithoutAServerTheSaverSaysSoAndTriesAgain) {
    QTemporaryDir dir;
    LockFeedClient client(dir.filePath("lock-feed.sock"));
    QSignalSpy lost(&client, &LockFeedClient::lost);
    QList<LockFeedWire::Snapshot> got;
    QObject::connect(&client, &LockFeedClient::received, [&](const LockFeedWire::Snapshot& s) { got << s; });
    client.start();
    // At least one, not exactly one: further tries may fail before the loop looks again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.size() >= 1; }, 20000));
    // The program starts later: the next try finds it.
    LockFeedServer server([] { return LockFeedWire::Snapshot{}; });
    // The client isn't started a second time, so a snapshot can only come from its own retry on
    // the same path.
    ASSERT_TRUE(server.listen(dir.filePath("lock-feed.sock")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == 1; }, 20000));
}

TEST(LockFeedServer, AnotherUserIsNotAnswered) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a client as another user";
    if (!QFile::exists("/usr/bin/setpriv") || !QFile::exists("/usr/bin/curl"))
        GTEST_SKIP() << "needs /usr/bin/setpriv and /usr/bin/curl";
    Fed fed;
    // Opened wide for this test alone, so the peer check is all that stands in the way.
    ASSERT_EQ(::chmod(QFile::encodeName(fed.dir.path()).constData(), 0711), 0);
    // Connecting to a Unix socket takes write permission on it and search permission on its
    // directory; these two modes give other users just that.
    ASSERT_EQ(::chmod(QFile::encodeName(fed.path).constData(), 0666), 0);
    const auto ask = [&](const QStringList& as) {
        return SocketAsUser::ask(as, fed.path, {}, "http://lumbra/lock-feed");
    };
    EXPECT_EQ(ask(SocketAsUser::kNobody), "");
    // Checked before our own request, which does cause a read. Zero means the other user was
    // turned away before a snapshot was even built.
    EXPECT_EQ(fed.reads, 0);
    // The same request as our own user succeeds, so the empty answer above came from who asked and
    // not from a wrong path or URL.
    EXPECT_TRUE(ask(SocketAsUser::kUs).contains("\"First\""));
}

TEST(LockFeedServer, ASaverTakesNothingFromAnotherUsersSocket) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a server as another user";
    if (!QFile::exists("/usr/bin/setpriv") || !QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "needs /usr/bin/setpriv and /usr/bin/python3";
    QTemporaryDir dir;
    // The other user has to create the socket file in this directory.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath("lock-feed.sock");
    // Someone else listens where the feed should be and answers with a well-formed snapshot.
    const QByteArray body = LockFeedWire::encode([] {
        LockFeedWire::Snapshot s;
        s.reading.music.title = "Planted";
        s.version = 5;
        return s;
    }());
    // "ready" is printed only after listen(), so once that line is read a connection can succeed.
    // The script then reads the body up to the end of its input before it accepts anyone.
    const QString script = QStringLiteral(R"(
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); os.chmod(sys.argv[1], 0o777); s.listen(4)
print("ready", flush=True)
body = sys.stdin.buffer.read()
while True:
    c, _ = s.accept()
    c.recv(4096)
    c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
    c.close()
)");
    QProcess other;
    other.start("/usr/bin/setpriv",
                {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3", "-c", script, path});
    ASSERT_TRUE(other.waitForStarted(10000));
    other.write(body);
    // Without this the script would wait for more input and never reach accept().
    other.closeWriteChannel();
    // A script that dies early ends the wait too, and the next line then shows its error text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.canReadLine() || other.state() != QProcess::Running; }, 20000));
    ASSERT_TRUE(other.readLine().startsWith("ready")) << other.readAllStandardError().toStdString();
    // The script loops for ever, so it is killed on every way out from here, a failed ASSERT
    // included.
    const auto ending = qScopeGuard([&] {
        other.kill();
        other.waitForFinished(5000);
    });

    LockFeedClient client(path);
    QSignalSpy lost(&client, &LockFeedClient::lost);
    QSignalSpy received(&client, &LockFeedClient::received);
    client.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.size() >= 1; }, 20000));
    EXPECT_EQ(received.size(), 0) << "a socket of another user is dropped unread";
    EXPECT_FALSE(client.holding());
}
