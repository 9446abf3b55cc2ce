// The library as the program runs it: /usr/bin/perl with the program's loader, on a private
// session bus with the fake MPRIS player of tests/peers.
#include "media/SystemMedia.h"
#include "media_helper/MediaPeers.h"
#include "support/PrivateBus.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using MediaPeers::FakePlayer;
using MediaPeers::Helper;

namespace {

// The burst test subtracts a player's emission time from this value, so it has to be in
// nanoseconds and on a clock that setting the wall time does not move.
qint64 monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The seconds are widened before the multiplication, so a narrow time_t cannot overflow: 2 s
    // and 5 ns give 2000000005.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Starts from the whole inherited environment and then inserts, so a name already present is
// replaced. The test without a bus relies on this to put its own address in place of the real one.
QProcessEnvironment envWith(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [k, v] : vars) env.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return env;
}

// gtest builds a new fixture for each test, so no player name, artwork file or remembered title
// carries over from one test to the next.
class PeerMediaHelper : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        // After a skip here gtest does not run the test body, so the tests can take a running bus
        // for granted.
        if (!bus.start(&why)) GTEST_SKIP() << "no private session bus: " << why.toStdString();
    }

    // A small PNG on disk; returns its file URL and keeps its bytes.
    QByteArray writeArt(const QString& name, QColor colour, QByteArray* bytes = nullptr) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.path() + '/' + name;
        img.save(path, "PNG");
        // The bytes are read back from the file, not taken from the image, because the tests
        // compare the helper's decoded artwork with the encoded PNG.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        if (bytes) *bytes = f.readAll();
        return "file://" + path.toUtf8();
    }

    // Builds the command as plain text without escaping, so title, URL and status must not contain
    // quotes or backslashes. A typed value is written as a D-Bus type letter beside the number,
    // and times are in microseconds: 180000000 is 180 s and 5000000 is 5 s. The command only sets
    // the properties; emitting() adds the change signal.
    static QByteArray playingCommand(const QByteArray& title, const QByteArray& artUrl = {},
                                     const QByteArray& status = "Playing") {
        QByteArray meta = R"("xesam:title":")" + title +
                          R"(","xesam:artist":["A","B"],"xesam:album":"Album",)"
                          R"("mpris:length":{"$t":"t","v":180000000},"mpris:trackid":"/track/1")";
        // An empty URL leaves the key out altogether, which is not the same as a player naming an
        // empty URL.
        if (!artUrl.isEmpty()) meta += R"(,"mpris:artUrl":")" + artUrl + '"';
        return R"({"set":{"PlaybackStatus":")" + status +
               R"(","Rate":1.0,"CanSeek":true,"Position":{"$t":"x","v":5000000},"Metadata":{)" + meta + "}}}";
    }

    // Cuts off the closing brace and appends another member, so {"set":{...}} becomes
    // {"set":{...},"emit":true}. The command must be an object that already has a member and ends
    // in its brace, or the result is not valid JSON.
    static QByteArray emitting(QByteArray command) {
        command.chop(1);
        return command + R"(,"emit":true})";
    }

    // Players and helpers are locals of the test bodies, so they are destroyed before the bus they
    // talk to.
    PrivateBus bus;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PeerMediaHelper, FirstLineWithinASecondCarriesThePlayersState) {
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    QByteArray art;
    // The state is set before the helper starts and no signal is sent, so the first line has to
    // come from reading the player's properties.
    ASSERT_TRUE(player.command(playingCommand("Song", writeArt("a.png", Qt::red, &art))));

    QElapsedTimer t;
    t.start();
    // Taken before the helper starts, in Unix seconds like the line's timestamp; the 2 s tolerance
    // below covers the start-up time.
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    Helper helper("zorbel_media_stream");
    const auto line = helper.nextLine(1000);
    ASSERT_TRUE(line) << "no line within 1 s";
    EXPECT_LT(t.elapsed(), 1000);
    const QJsonObject& o = *line;
    EXPECT_EQ(o.value("pid").toInteger(), player.pid());
    EXPECT_EQ(o.value("playing").toInteger(), 1);
    EXPECT_EQ(o.value("title").toString(), "Song");
    // The player gives a list of artists, A and B; the line joins them into one string.
    EXPECT_EQ(o.value("artist").toString(), "A, B");
    EXPECT_EQ(o.value("album").toString(), "Album");
    // Microseconds become seconds: a length of 180000000 gives 180 and a position of 5000000 gives
    // 5.
    EXPECT_DOUBLE_EQ(o.value("duration").toDouble(), 180.0);
    EXPECT_DOUBLE_EQ(o.value("elapsed").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(o.value("rate").toDouble(), 1.0);
    EXPECT_NEAR(o.value("timestamp").toDouble(), before, 2.0);
    EXPECT_EQ(QByteArray::fromBase64(o.value("artwork").toString().toLatin1()), art);
    EXPECT_EQ(o.value("identity").toString(), "Fake Player");
    EXPECT_FALSE(o.contains("desktopEntry")) << "the player names none";
    // This is a closed list, so a new key in the line fails the test until it is added here. A key
    // on the list may still be absent, as desktopEntry is for this player.
    const QSet<QString> allowed{"pid",     "playing",   "title",   "artist",   "album",        "duration",
                                "elapsed", "timestamp", "artwork", "identity", "desktopEntry", "rate"};
    for (const QString& key : o.keys()) EXPECT_TRUE(allowed.contains(key)) << key.toStdString();
}

TEST_F(PeerMediaHelper, LengthInAnyIntegerOrDoubleForm) {
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    ASSERT_TRUE(player.command(playingCommand("Song")));
    Helper helper("zorbel_media_stream");
    // Takes the line for the starting state off the stream, so that each later nextLine answers
    // the change made just before it.
    ASSERT_TRUE(helper.nextLine(1000));
    struct Case {
        const char* type;
        const char* value;
        double seconds;
    };
    // Each row sends the length in microseconds under another D-Bus type. The 16-bit rows need
    // small numbers: 30000 fits a signed n and 40000 only an unsigned q. The double keeps its
    // fraction: 1500000.5 gives 1.5000005 s. Neighbouring rows differ, so a line left over from
    // the row before would fail.
    const Case cases[] = {{"x", "180000000", 180},      {"t", "240000000", 240}, {"i", "3000000", 3},
                          {"u", "4000000", 4},          {"n", "30000", 0.03},    {"q", "40000", 0.04},
                          {"d", "1500000.5", 1.5000005}};
    for (const auto& c : cases) {
        const QByteArray cmd = QByteArray(R"({"set":{"Metadata":{"xesam:title":"Song","mpris:length":{"$t":")") +
                               c.type + R"(","v":)" + c.value + R"(}}},"emit":["Metadata"]})";
        ASSERT_TRUE(player.command(cmd)) << c.type;
        const auto line = helper.nextLine(1000);
        ASSERT_TRUE(line) << c.type;
        EXPECT_DOUBLE_EQ(line->value("duration").toDouble(), c.seconds) << c.type;
    }
}

TEST_F(PeerMediaHelper, ABurstOfChangesGivesOneLineAfterTheCoalescingDelay) {
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    ASSERT_TRUE(player.command(playingCommand("Song")));
    Helper helper("zorbel_media_stream");
    ASSERT_TRUE(helper.nextLine(1000));

    // Three signals about 20 ms apart carry the same value, so all of them fall inside a single
    // coalescing delay.
    ASSERT_TRUE(player.command(R"({"set":{"Rate":1.5},"emit":["Rate"],"burst":3,"gap_ms":20})"));
    const auto line = helper.nextLine(1000);
    // Read straight after the line arrives and before any check, so the checks add nothing to the
    // measured time.
    const qint64 arrived = monotonicNs();
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->value("rate").toDouble(), 1.5);
    const auto emitted = player.emitted();
    ASSERT_FALSE(emitted.isEmpty());
    // Measured from the first signal of the burst and turned from nanoseconds into milliseconds.
    const double ms = double(arrived - emitted.first()) / 1e6;
    // A helper that answered the first signal at once would land near 0 ms and fail here; one that
    // waited far too long fails the upper bound.
    EXPECT_GE(ms, 149.0);
    EXPECT_LT(ms, 400.0);
    // The silence is as long as the upper bound above, so a separate line for the second or third
    // signal would show up in it.
    EXPECT_TRUE(helper.quietFor(400)) << "one line for the whole burst";
    // Shows that three signals really went out, so the single line is the result of merging and
    // not of a burst cut short.
    EXPECT_EQ(player.emitted().size(), 3);
}

TEST_F(PeerMediaHelper, PauseKeepsTheTitleWithoutArtworkANewTitleResendsIt) {
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    QByteArray art;
    const QByteArray url = writeArt("a.png", Qt::blue, &art);
    ASSERT_TRUE(player.command(playingCommand("One", url)));
    Helper helper("zorbel_media_stream");
    const auto first = helper.nextLine(1000);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->contains("artwork"));

    // The title and the URL stay the same and only the status changes, which separates a pause
    // from a new track.
    ASSERT_TRUE(player.command(emitting(playingCommand("One", url, "Paused"))));
    const auto paused = helper.nextLine(1000);
    ASSERT_TRUE(paused);
    EXPECT_EQ(paused->value("playing").toInteger(), 0);
    EXPECT_EQ(paused->value("title").toString(), "One");
    // The player still reports a Rate of 1.0 while paused, so the zero has to come from its
    // status.
    EXPECT_EQ(paused->value("rate").toDouble(), 0.0);
    // The reader already holds the picture for this title, so the bytes are not sent again.
    EXPECT_FALSE(paused->contains("artwork"));

    // Same picture, new title: the reader forgets artwork on a title change, so it comes again.
    ASSERT_TRUE(player.command(emitting(playingCommand("Two", url))));
    const auto next = helper.nextLine(1000);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->value("title").toString(), "Two");
    EXPECT_EQ(QByteArray::fromBase64(next->value("artwork").toString().toLatin1()), art);
}

TEST_F(PeerMediaHelper, NoPlayerThenOneArrivesThenLeaves) {
    Helper helper("zorbel_media_stream");
    // Compared as raw bytes, which fixes the key order, the spacing and the absence of any other
    // key.
    EXPECT_EQ(helper.nextRawLine(1000), QByteArray(R"({"pid":0,"playing":0})"));

    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    const auto arrived = helper.nextLine(1000);
    ASSERT_TRUE(arrived) << "a new player name is noticed";
    // No status was set on this player, so it counts as not playing; the real pid is what tells
    // this line from the one for no player.
    EXPECT_EQ(arrived->value("pid").toInteger(), player.pid());
    EXPECT_EQ(arrived->value("playing").toInteger(), 0);

    ASSERT_TRUE(player.command(R"({"release":true})"));
    // Losing the last player brings back exactly the starting line, so a reader has one form to
    // recognise.
    EXPECT_EQ(helper.nextRawLine(1000), QByteArray(R"({"pid":0,"playing":0})"));
}

TEST_F(PeerMediaHelper, ThePlayingPlayerWinsAndASendReachesIt) {
    // The tie at the end goes to the newest connection, so newer has to be the later of the two on
    // the bus.
    FakePlayer older(QStringLiteral("older")), newer(QStringLiteral("newer"));
    LUMBRA_REQUIRE_PLAYER(older);
    ASSERT_TRUE(older.command(playingCommand("Playing one")));
    LUMBRA_REQUIRE_PLAYER(newer);
    ASSERT_TRUE(newer.command(playingCommand("Paused one", {}, "Paused")));

    Helper helper("zorbel_media_stream");
    const auto line = helper.nextLine(1000);
    ASSERT_TRUE(line);
    // Playing counts for more than being new: the older player plays and the newer one is paused.
    EXPECT_EQ(line->value("pid").toInteger(), older.pid());
    EXPECT_EQ(line->value("title").toString(), "Playing one");

    // The send is a process of its own and shares nothing with the running stream, so it has to
    // reach the same choice of player by itself.
    Helper send("zorbel_media_send", envWith({{"ZORBEL_MEDIA_COMMAND", "4"}}));
    ASSERT_TRUE(send.finish(3000));
    EXPECT_EQ(send.exitCode(), 0);
    // The send can exit before the test has seen the player's report of the call, so the call is
    // waited for and not just looked up.
    EXPECT_TRUE(older.waitFor(QStringLiteral("call Next"), 2000));
    EXPECT_TRUE(newer.calls().isEmpty());

    // Both paused: the newest connection is the one reported and the one a send reaches.
    ASSERT_TRUE(older.command(emitting(playingCommand("Playing one", {}, "Paused"))));
    const auto tie = helper.nextLine(1000);
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->value("pid").toInteger(), newer.pid());
    Helper toggle("zorbel_media_send", envWith({{"ZORBEL_MEDIA_COMMAND", "2"}}));
    ASSERT_TRUE(toggle.finish(3000));
    EXPECT_TRUE(newer.waitFor(QStringLiteral("call PlayPause"), 2000));
    // The older player still has only the Next from the first send, so the toggle did not go to
    // both.
    EXPECT_EQ(older.calls(), QStringList{"Next"});
}

// The line carries the player's own names from its root interface, so a player without a window
// can still be named.
TEST_F(PeerMediaHelper, TheLineCarriesThePlayersIdentityAndDesktopEntry) {
    FakePlayer player(QStringLiteral("mpv"));
    LUMBRA_REQUIRE_PLAYER(player);
    ASSERT_TRUE(player.command(R"({"root":{"Identity":"mpv","DesktopEntry":"mpv"}})"));
    ASSERT_TRUE(player.command(playingCommand("Audio only")));
    Helper helper("zorbel_media_stream");
    const auto line = helper.nextLine(1000);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->value("title").toString(), "Audio only");
    EXPECT_EQ(line->value("identity").toString(), "mpv");
    EXPECT_EQ(line->value("desktopEntry").toString(), "mpv");
}

// The second connection is given an empty name. It can send the same signals on the same path but
// owns no player name on the bus.
TEST_F(PeerMediaHelper, SignalsFromAConnectionWithoutAPlayerNameAreIgnored) {
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    // The real player is paused while the rogue one claims to be playing, so a helper that counted
    // the rogue would prefer it and the title would show it.
    ASSERT_TRUE(player.command(playingCommand("Real", {}, "Paused")));
    FakePlayer rogue(QString{});
    LUMBRA_REQUIRE_PLAYER(rogue);
    Helper helper("zorbel_media_stream");
    ASSERT_TRUE(helper.nextLine(1000));

    ASSERT_TRUE(rogue.command(emitting(playingCommand("Fake"))));
    ASSERT_TRUE(rogue.command(R"({"seeked":1000000})"));
    // The 500 ms are longer than the 400 ms limit the burst test sets for a coalesced line, so a
    // delayed line would still be caught.
    EXPECT_TRUE(helper.quietFor(500)) << "a signal on the MPRIS path from a non-player made a line";

    // Without this step a helper that had stopped altogether would pass the silence check above.
    ASSERT_TRUE(player.command(R"({"seeked":2000000})"));
    const auto line = helper.nextLine(1000);
    ASSERT_TRUE(line) << "the player's own Seeked still counts";
    EXPECT_EQ(line->value("title").toString(), "Real");
}

TEST_F(PeerMediaHelper, ArtworkThatIsNotARegularFileIsSkippedAndTheStreamGoesOn) {
    const QString fifo = dir.path() + "/art.fifo";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here; a
    // helper that just opened the path would hang and miss the 1 s limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    ASSERT_TRUE(player.command(playingCommand("Start")));
    Helper helper("zorbel_media_stream");
    ASSERT_TRUE(helper.nextLine(1000));

    // Each URL goes wrong in another way: the FIFO blocks, /dev/zero never ends, a directory has
    // no bytes to read as a file, and the last one is not a local file.
    const QByteArray urls[] = {"file://" + QFile::encodeName(fifo), "file:///dev/zero",
                               "file://" + QFile::encodeName(dir.path()), "https://example.com/a.png"};
    int n = 0;
    for (const QByteArray& url : urls) {
        // Every round gets a new title, Track 1 to Track 4. A new title makes artwork due again,
        // so its absence can only come from the URL.
        const QByteArray title = "Track " + QByteArray::number(++n);
        ASSERT_TRUE(player.command(emitting(playingCommand(title, url))));
        const auto line = helper.nextLine(1000);
        ASSERT_TRUE(line) << url.constData();
        EXPECT_EQ(line->value("title").toString(), QString::fromLatin1(title));
        EXPECT_FALSE(line->contains("artwork")) << url.constData();
    }
    QByteArray art;
    // A good picture at the end shows that the four skipped ones did not switch artwork off for
    // the rest of the stream.
    ASSERT_TRUE(player.command(emitting(playingCommand("Last", writeArt("ok.png", Qt::green, &art)))));
    const auto last = helper.nextLine(1000);
    ASSERT_TRUE(last);
    EXPECT_EQ(QByteArray::fromBase64(last->value("artwork").toString().toLatin1()), art);
}

TEST_F(PeerMediaHelper, NanRateLeavesOnlyTheRateOut) {
    FakePlayer player;
    LUMBRA_REQUIRE_PLAYER(player);
    ASSERT_TRUE(player.command(playingCommand("Song")));
    // Set before the helper starts, so the very first line has to cope with it.
    ASSERT_TRUE(player.command(R"({"set":{"Rate":NaN}})"));
    Helper helper("zorbel_media_stream");
    const auto raw = helper.nextRawLine(1000);
    ASSERT_TRUE(raw);
    const auto doc = QJsonDocument::fromJson(*raw);
    // JSON has no NaN, so a line that wrote it out would not parse and the reader would lose the
    // title and the state along with the rate.
    ASSERT_TRUE(doc.isObject()) << raw->constData();
    EXPECT_FALSE(doc.object().contains("rate"));
    EXPECT_EQ(doc.object().value("title").toString(), "Song");
    EXPECT_EQ(doc.object().value("playing").toInteger(), 1);
}

// Runs one send for each row and compares the player's full list of calls, so order, repeats and
// extra calls all matter.
TEST_F(PeerMediaHelper, SendSeeksFirstThenSendsTheCommand) {
    struct Case {
        const char* seek;
        const char* command;
        bool canSeek;
        QStringList calls;
    };
    // A null seek or command means the variable is not set. A seek of 42.5 s becomes the absolute
    // position 42500000 with the track id. When CanSeek is false the call is a relative Seek:
    // 42500000 less the current 5000000 gives 37500000. With nothing set, or with the command 9,
    // no call goes out and the exit code is still 0.
    const Case cases[] = {
        {nullptr, "4", true, {"Next"}},
        {nullptr, "5", true, {"Previous"}},
        {"42.5", nullptr, true, {"SetPosition /track/1 42500000"}},
        {"42.5", "4", true, {"SetPosition /track/1 42500000", "Next"}},
        {"42.5", "2", false, {"Seek 37500000", "PlayPause"}}, // from 5 s, no track seeking
        {nullptr, nullptr, true, {}},
        {nullptr, "9", true, {}},
    };
    for (const auto& c : cases) {
        // A new player for each row starts with an empty call list, and the one before is gone by
        // then, so the send has a single candidate.
        FakePlayer player;
        LUMBRA_REQUIRE_PLAYER(player);
        QByteArray setup = playingCommand("Song");
        // This matches the exact spelling in playingCommand; if that text changes, nothing is
        // replaced and the row no longer covers the relative seek.
        if (!c.canSeek) setup.replace(R"("CanSeek":true)", R"("CanSeek":false)");
        ASSERT_TRUE(player.command(setup));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (c.seek) env.insert("ZORBEL_MEDIA_SEEK", c.seek);
        if (c.command) env.insert("ZORBEL_MEDIA_COMMAND", c.command);
        Helper send("zorbel_media_send", env);
        ASSERT_TRUE(send.finish(3000));
        EXPECT_EQ(send.exitCode(), 0);
        EXPECT_TRUE(send.output().isEmpty());
        if (!c.calls.isEmpty()) {
            // Waiting for the last expected call is enough, because the calls before it were made
            // earlier.
            EXPECT_TRUE(player.waitFor("call " + c.calls.last(), 2000)) << c.calls.join(", ").toStdString();
        } else {
            // The prefix matches a call of any name, so an unwanted call ends the wait early; the
            // comparison below is what reports it.
            player.waitFor(QStringLiteral("call "), 200); // time for a call that should not come
        }
        EXPECT_EQ(player.calls(), c.calls) << (c.seek ? c.seek : "-") << " " << (c.command ? c.command : "-");
    }
}

TEST(MediaHelper, WithoutABusBothExportsExitOneSilently) {
    for (const char* exportName : {"zorbel_media_stream", "zorbel_media_send"}) {
        // A command is set so that the send has work to do and needs the bus.
        Helper helper(exportName, envWith({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                                           {"ZORBEL_MEDIA_COMMAND", "4"}}));
        ASSERT_TRUE(helper.finish(3000)) << exportName;
        // The exit code only means something after a normal exit, so a crash has to be ruled out
        // first.
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), 1) << exportName;
        EXPECT_TRUE(helper.output().isEmpty()) << exportName;
    }
}

// Unlike a missing bus, which ends silently, a broken installation must name what is missing in
// the error output. Standard output stays empty because the reader takes it for data.
TEST(MediaHelper, TheLoaderFailsLoudlyOnAMissingExportOrLibrary) {
    struct Case {
        const char* exportName;
        QString library;
        const char* error;
    };
    const Case cases[] = {
        {"zorbel_media_nope", MediaPeers::library(), "zorbel_media_nope"},
        {"zorbel_media_stream", QDir::tempPath() + "/no-such-ZorbelMedia.so", "no-such-ZorbelMedia.so"},
    };
    for (const auto& c : cases) {
        Helper helper(c.exportName, QProcessEnvironment::systemEnvironment(), c.library);
        ASSERT_TRUE(helper.finish(3000));
        EXPECT_NE(helper.exitCode(), 0);
        EXPECT_TRUE(helper.output().isEmpty());
        EXPECT_TRUE(helper.errors().contains(c.error)) << c.exportName;
    }
}

TEST(MediaHelper, ExportsExactlyTheTwoEntryPoints) {
    QProcess nm;
    // Lists the dynamic symbols the library itself defines; without the second option its imports
    // would be listed as well.
    nm.start("nm", {"-D", "--defined-only", MediaPeers::library()});
    // waitForFinished is also false when nm could not be started, so a machine without it skips
    // the test.
    if (!nm.waitForFinished(5000) || nm.exitCode() != 0) GTEST_SKIP() << "nm is not available";
    QStringList names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // The name is the last field, as in "0000000000001130 T zorbel_media_send". The empty
        // piece after the final newline has a single part and is dropped.
        if (parts.size() >= 2) names << QString::fromLatin1(parts.last());
    }
    names.sort();
    // Sorting makes nm's order irrelevant, while one extra or missing export fails the comparison.
    EXPECT_EQ(names, (QStringList{"zorbel_media_send", "zorbel_media_stream"}));
}

// Under a subreaper an orphaned helper gets a new parent that is not pid 1; it must still go.
TEST_F(PeerMediaHelper, TheStreamEndsWhenItsParentDiesUnderASubreaper) {
    // Makes this process the one that adopts the orphan. That also allows the waitpid calls below,
    // since a process can wait only for its own children.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const QString out = dir.path() + "/stream.out";
    // The arguments after the script fill $0 to $3: perl, the loader, the library and the output
    // file. The helper writes to the file and not to the shell's output, so the shell prints
    // nothing but the helper's pid.
    QProcess shell;
    // The shell stays until the helper has written its first line, then leaves it behind.
    shell.start("/bin/sh",
                {"-c", R"("$0" -e "$1" "$2" zorbel_media_stream >"$3" 2>/dev/null &
                                    echo "$!"; while [ ! -s "$3" ]; do sleep 0.02; done)",
                 MediaPeers::kPerl, QString::fromLatin1(SystemMedia::loaderScript), MediaPeers::library(), out});
    ASSERT_TRUE(shell.waitForFinished(3000)); // the parent is gone; the helper now hangs off us
    const pid_t helper = pid_t(shell.readAllStandardOutput().trimmed().toInt());
    ASSERT_GT(helper, 0);
    // The shell leaves its loop only once the file has content, so the helper was already
    // streaming when its parent died.
    EXPECT_GT(QFile(out).size(), 0) << "the orphaned helper wrote no first line";

    // The clock starts when the parent is already gone, so it measures how long the helper takes
    // to notice.
    QElapsedTimer t;
    t.start();
    int status = 0;
    // Zero means the helper is still running, its pid means it has ended, and -1 is an error that
    // the check after the loop catches.
    pid_t reaped = 0;
    while (t.elapsed() < 6500 && (reaped = ::waitpid(helper, &status, WNOHANG)) == 0) ::usleep(20000);
    // The helper is killed and waited for before the failure is reported, so neither a process nor
    // a zombie outlives the test.
    if (reaped == 0) {
        ::kill(helper, SIGKILL);
        ::waitpid(helper, &status, 0);
        FAIL() << "the orphaned helper was still running after 6.5 s";
    }
    ASSERT_EQ(reaped, helper);
    // Tells an exit of the helper's own from death by a signal; the status code below has a
    // meaning only in the first case.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The limit is tighter than the 6.5 s of polling, so an exit that comes slightly late is
    // reported as late and not as never having happened.
    EXPECT_LE(t.elapsed(), 6000);
}
