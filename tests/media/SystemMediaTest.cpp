#include "media/SystemMedia.h"

#include "media_helper/MediaPeers.h"
#include "platform/base/Clock.h"
#include "support/PrivateBus.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using MediaPeers::FakePlayer;
using State = SystemMedia::State;

namespace {

QByteArray imageBase64(const char* format, QSize size = {4, 3}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return buf.data().toBase64();
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Writes an executable script; it stands in for the interpreter and ignores its arguments.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.path() + '/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return path;
}

// A stand-in helper that prints the given lines and then waits to be ended.
SystemMedia::Config printing(const QTemporaryDir& dir, const QList<QByteArray>& lines) {
    QFile data(dir.path() + "/lines");
    data.open(QIODevice::WriteOnly);
    for (const QByteArray& l : lines) data.write(l + '\n');
    data.close();
    SystemMedia::Config config;
    config.interpreter =
        writeScript(dir, "helper.sh", "#!/bin/sh\ncat '" + QFile::encodeName(data.fileName()) + "'\nexec sleep 30\n");
    config.library = QStringLiteral("/unused");
    return config;
}

// Answers the running-application questions with the test's functions while it lives.
struct AppLookupGuard : SystemMedia::AppLookup {
    using App = std::optional<SystemMedia::RunningApp>;
    struct Answers {
        std::function<App(qint32 pid)> regularWithPid;
        std::function<App(const QString& bundleID)> firstWithBundleID;
    };
    explicit AppLookupGuard(Answers answers) : answers(std::move(answers)) { SystemMedia::installAppLookup(this); }
    ~AppLookupGuard() override { SystemMedia::installAppLookup(nullptr); }
    App regularWithPid(qint32 pid) const override {
        return answers.regularWithPid ? answers.regularWithPid(pid) : std::nullopt;
    }
    App firstWithBundleID(const QString& id) const override {
        return answers.firstWithBundleID ? answers.firstWithBundleID(id) : std::nullopt;
    }
    Answers answers;
};

// Every state the supervisor reported, in order.
struct Reports {
    explicit Reports(SystemMedia& media) {
        QObject::connect(&media, &SystemMedia::stateReported, &media,
                         [this, &media] { states.push_back(*media.state()); });
    }
    std::vector<State> states;
};

} // namespace

TEST(SystemMedia, TheLoaderIsTheOneLineScript) {
    EXPECT_STREQ(SystemMedia::loaderScript,
                 "use DynaLoader; my $l = DynaLoader::dl_load_file($ARGV[0], 0) or die DynaLoader::dl_error(); my $s = "
                 "DynaLoader::dl_find_symbol($l, $ARGV[1]) or die DynaLoader::dl_error(); "
                 "DynaLoader::dl_install_xsub('main::f', $s); f();");
    EXPECT_EQ(std::strlen(SystemMedia::loaderScript), 221u);
}

TEST(SystemMedia, LinesAreSplitOnlyAtLineFeedsAndOverlongOnesAreSkipped) {
    struct Case {
        qsizetype cap;
        QList<QByteArray> reads;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {100, {"{\"a\":1}\n"}, {"{\"a\":1}"}},
        {100, {"{\"a\"", ":1}\n{\"b\":2}\n{\"c\""}, {"{\"a\":1}", "{\"b\":2}"}},
        {100, {"one", "", "\n", "\ntwo\n"}, {"one", "", "two"}},
        {10, {"0123456789\n"}, {"0123456789"}},
        // One byte over the cap: dropped up to its newline, the next line is read again.
        {10, {"01234567890\nok\n"}, {"ok"}},
        {10, {"0123456", "789012", "345", "678\nok", "\n"}, {"ok"}},
        {10, {"0123456789", "0\n", "x\n"}, {"x"}},
    };
    for (const auto& c : cases) {
        SystemMedia::LineSplitter splitter(c.cap);
        QList<QByteArray> got;
        for (const QByteArray& r : c.reads)
            splitter.feed(r.constData(), r.size(), [&](const QByteArray& l) { got << l; });
        EXPECT_EQ(got, c.lines) << c.reads.join("|").constData();
    }
}

TEST(SystemMedia, DecodesObjectsOnlyAndArtworkOnlyAsStrictPngOrJpeg) {
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray(""), QByteArray("\"text\"")})
        EXPECT_FALSE(SystemMedia::decodeLine(bad)) << bad.constData();
    ASSERT_TRUE(SystemMedia::decodeLine("{}"));

    const QByteArray png = imageBase64("PNG"), jpeg = imageBase64("JPEG");
    EXPECT_EQ(SystemMedia::decodeArtwork(QString::fromLatin1(png)).size(), QSize(4, 3));
    EXPECT_EQ(SystemMedia::decodeArtwork(QString::fromLatin1(jpeg)).size(), QSize(4, 3));
    const QByteArray rejected[] = {
        imageBase64("BMP"),
        imageBase64("PPM"),
        png.left(20) + "*" + png.mid(21),                            // not base64
        QByteArray("\x89PNG\r\n\x1a\n but not an image").toBase64(), // a PNG in name only
        QByteArray("\xFF\xD8\xFF").toBase64(),
    };
    for (const QByteArray& r : rejected) EXPECT_TRUE(SystemMedia::decodeArtwork(QString::fromLatin1(r)).isNull());
    EXPECT_TRUE(SystemMedia::decodeArtwork(QJsonValue(42)).isNull());
    EXPECT_TRUE(SystemMedia::decodeArtwork(QString::fromLatin1(imageBase64("PNG", {9000, 1}))).isNull());

    const auto line =
        SystemMedia::decodeLine(json({{"pid", qint64(::getpid())}, {"artwork", QString::fromLatin1(png)}}));
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->artwork.isNull());
    ASSERT_GE(line->ancestry.size(), 2);
    EXPECT_EQ(line->ancestry.at(0), ::getpid());
    EXPECT_EQ(line->ancestry.at(1), ::getppid());
    for (const QJsonValue& pid : {QJsonValue(1.5), QJsonValue(5e9), QJsonValue("7"), QJsonValue(0), QJsonValue(1)})
        EXPECT_TRUE(SystemMedia::decodeLine(json({{"pid", pid}}))->ancestry.isEmpty());
}

TEST(SystemMedia, OwningWalksUpToTheNearestRegularApplication) {
    const qint32 parent = ::getppid();
    AppLookupGuard guard({[parent](qint32 pid) -> std::optional<SystemMedia::RunningApp> {
                              if (pid == parent)
                                  return SystemMedia::RunningApp{"Terminal", QString("org.example.Terminal")};
                              return std::nullopt;
                          },
                          {}});
    const auto app = SystemMedia::owning(::getpid());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "Terminal");
    EXPECT_FALSE(SystemMedia::owning(1));
    EXPECT_FALSE(SystemMedia::owning(0));
    EXPECT_EQ(SystemMedia::ancestry(0x7ffffff0), QList<qint32>{0x7ffffff0}) << "a gone process has no parent";
    SystemMedia::installAppLookup(nullptr);
    EXPECT_FALSE(SystemMedia::owning(::getpid())) << "no lookup, no owner";
}

TEST(SystemMedia, PositionMovesOnWhilePlaying) {
    ScopedManualClock clock;
    const QDateTime t = ::now();
    struct Case {
        bool playing;
        double rate, duration;
        std::optional<QDateTime> timestamp;
        double expected;
    };
    const Case cases[] = {
        {true, 0, 0, t.addSecs(-2), 12},  // rate 0 while playing counts as 1
        {true, 0, 11, t.addSecs(-2), 11}, // capped at the duration
        {false, 1, 0, t.addSecs(-2), 10}, {true, 2, 0, t.addSecs(-2), 14},
        {true, 1, 0, std::nullopt, 10},   {true, 1, 100, t.addMSecs(-500), 10.5},
    };
    for (const auto& c : cases) {
        State s;
        s.title = "x";
        s.elapsed = 10;
        s.playing = c.playing;
        s.rate = c.rate;
        s.duration = c.duration;
        s.timestamp = c.timestamp;
        EXPECT_DOUBLE_EQ(s.position(), c.expected);
    }
}

TEST(SystemMedia, SendCommandsBecomeOneVariable) {
    using V = std::optional<std::pair<QString, QString>>;
    const std::pair<QString, V> cases[] = {
        {"playpause", V{{"ZORBEL_MEDIA_COMMAND", "2"}}},
        {"next track", V{{"ZORBEL_MEDIA_COMMAND", "4"}}},
        {"previous track", V{{"ZORBEL_MEDIA_COMMAND", "5"}}},
        {"set player position to 42.5", V{{"ZORBEL_MEDIA_SEEK", "42.5"}}},
        {"set player position to 42", V{{"ZORBEL_MEDIA_SEEK", "42.0"}}},
        {"set player position to 0.1", V{{"ZORBEL_MEDIA_SEEK", "0.1"}}},
        {"set player position to abc", std::nullopt},
        {"set player position to ", std::nullopt},
        {"set player position to 4 2", std::nullopt},
        {"set player position to nan", std::nullopt},
        {"set player position to inf", std::nullopt},
        {"stop", std::nullopt},
        {"Next Track", std::nullopt},
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(SystemMedia::sendVariable(command), expected) << command.toStdString();
}

TEST(SystemMedia, SendStartsAHelperOnlyForAcceptedCommands) {
    QTemporaryDir dir;
    const QString marker = dir.path() + "/sent";
    SystemMedia::Config config;
    config.library = QStringLiteral("/unused");
    config.interpreter = writeScript(dir, "send.sh",
                                     "#!/bin/sh\necho \"$4 $ZORBEL_MEDIA_COMMAND|$ZORBEL_MEDIA_SEEK\" >> '" +
                                         QFile::encodeName(marker) + "'\n");
    for (const char* refused : {"set player position to x", "rewind", ""})
        EXPECT_FALSE(SystemMedia::send(QString::fromLatin1(refused), config)) << refused;
    ASSERT_TRUE(SystemMedia::send("set player position to 42.5", config));
    QFile f(marker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.size() > 0; }, 3000));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "zorbel_media_send |42.5\n") << "only the accepted command started a helper";
}

TEST(SystemMedia, TheHelperNeverSeesPerlVariables) {
    qputenv("PERL5OPT", "-Mhostile");
    qputenv("PERL5LIB", "/tmp/hostile");
    qputenv("PERL_UNICODE", "SDA");
    qputenv("PERLLIB", "/tmp/hostile");
    qputenv("LUMBRA_KEPT", "1");
    const QProcessEnvironment env = SystemMedia::helperEnvironment();
    for (const QString& key : env.keys()) EXPECT_FALSE(key.startsWith("PERL")) << key.toStdString();
    EXPECT_EQ(env.value("LUMBRA_KEPT"), "1");
}

TEST(SystemMedia, TheLibraryMustBeChangeableOnlyByItsOwner) {
    QTemporaryDir dir;
    const auto file = [&](const QString& name, mode_t mode) {
        const QString path = dir.path() + '/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("lib");
        f.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    const QString ok = file("ok.so", 0644), group = file("group.so", 0664), others = file("others.so", 0646);
    const QString linkOk = dir.path() + "/link-ok.so", linkBad = dir.path() + "/link-bad.so";
    ::symlink(QFile::encodeName(ok).constData(), QFile::encodeName(linkOk).constData());
    ::symlink(QFile::encodeName(others).constData(), QFile::encodeName(linkBad).constData());
    EXPECT_TRUE(SystemMedia::trustedLibrary(ok));
    EXPECT_TRUE(SystemMedia::trustedLibrary(linkOk));
    EXPECT_FALSE(SystemMedia::trustedLibrary(group));
    EXPECT_FALSE(SystemMedia::trustedLibrary(others));
    EXPECT_FALSE(SystemMedia::trustedLibrary(linkBad));
    EXPECT_FALSE(SystemMedia::trustedLibrary(dir.path()));
    EXPECT_FALSE(SystemMedia::trustedLibrary(dir.path() + "/missing.so"));
    EXPECT_FALSE(SystemMedia::trustedLibrary({}));

    // The build puts the library beside the program, where the tests run too.
    EXPECT_EQ(SystemMedia::helper(), MediaPeers::library());
}

TEST(SystemMedia, LinesBecomeStatesInOrder) {
    QTemporaryDir dir;
    const qint64 self = ::getpid();
    const qint32 parent = ::getppid();
    AppLookupGuard guard({[parent](qint32 pid) -> std::optional<SystemMedia::RunningApp> {
                              if (pid == parent)
                                  return SystemMedia::RunningApp{"Player", QString("org.example.Player")};
                              return std::nullopt;
                          },
                          {}});
    const QString art = QString::fromLatin1(imageBase64("PNG"));
    SystemMedia media(printing(dir, {
                                        json({{"pid", self},
                                              {"playing", 1},
                                              {"title", "One"},
                                              {"artist", "A"},
                                              {"album", "B"},
                                              {"duration", 200},
                                              {"elapsed", 10},
                                              {"rate", 1},
                                              {"timestamp", 1700000000.5},
                                              {"artwork", art}}),
                                        "not json",
                                        "[1,2,3]",
                                        json({{"pid", self}, {"playing", 0}, {"title", "One"}}),
                                        json({{"pid", 0}, {"playing", 1}, {"title", "Two"}, {"artist", 7}}),
                                        json({{"pid", 1.5}, {"title", "Three"}, {"playing", true}}),
                                        json({{"pid", self}, {"playing", 1}, {"title", ""}}),
                                    }));
    Reports reports(media);
    media.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.states.size() == 4 && !media.state(); }, 3000))
        << reports.states.size();

    const State& one = reports.states[0];
    EXPECT_EQ(one.app, "Player");
    EXPECT_EQ(one.bundleID, "org.example.Player");
    EXPECT_EQ(one.title, "One");
    EXPECT_EQ(one.artist, "A");
    EXPECT_EQ(one.album, "B");
    EXPECT_EQ(one.duration, 200);
    EXPECT_EQ(one.elapsed, 10);
    EXPECT_EQ(one.rate, 1);
    EXPECT_TRUE(one.playing);
    EXPECT_EQ(one.timestamp, QDateTime::fromMSecsSinceEpoch(1700000000500, Qt::UTC));
    EXPECT_EQ(one.artwork.size(), QSize(4, 3));

    const State& paused = reports.states[1];
    EXPECT_FALSE(paused.playing);
    EXPECT_EQ(paused.artwork.size(), QSize(4, 3)) << "same title keeps the artwork";
    EXPECT_EQ(paused.duration, 0);
    EXPECT_FALSE(paused.timestamp);

    const State& two = reports.states[2];
    EXPECT_EQ(two.app, "Browser");
    EXPECT_FALSE(two.bundleID);
    EXPECT_TRUE(two.artwork.isNull()) << "a new title drops the old artwork";
    EXPECT_TRUE(two.artist.isEmpty());

    EXPECT_EQ(reports.states[3].app, "Browser") << "a pid that is not an integer counts as missing";
    EXPECT_TRUE(reports.states[3].playing);
}

TEST(SystemMedia, ChromeWithAnAlbumIsTheYouTubeMusicWebApp) {
    const qint32 self = ::getpid();
    const QString webApp = "com.google.Chrome.app.cinhimbnkkaeohfgghhklpknlkffjgod";
    struct Case {
        QString album;
        bool webAppRuns;
        QString app;
    };
    const Case cases[] = {
        {"Album", true, "YouTube Music"}, {"", true, "Google Chrome"}, {"Album", false, "Google Chrome"}};
    for (const auto& c : cases) {
        AppLookupGuard guard({[self](qint32 pid) -> std::optional<SystemMedia::RunningApp> {
                                  if (pid == self)
                                      return SystemMedia::RunningApp{"Google Chrome", QString("com.google.Chrome")};
                                  return std::nullopt;
                              },
                              [&](const QString& id) -> std::optional<SystemMedia::RunningApp> {
                                  if (c.webAppRuns && id == webApp)
                                      return SystemMedia::RunningApp{"YouTube Music", webApp};
                                  return std::nullopt;
                              }});
        QTemporaryDir dir;
        SystemMedia media(printing(dir, {json({{"pid", self}, {"title", "Song"}, {"album", c.album}})}));
        Reports reports(media);
        media.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.states.empty(); }, 3000));
        EXPECT_EQ(reports.states[0].app, c.app) << c.album.toStdString() << c.webAppRuns;
    }
}

// A player no regular application owns (mpv playing audio has no window) is named by its desktop
// entry, else by its identity; only a player that says neither is the browser fallback. A regular
// owner still wins over what the player says.
TEST(SystemMedia, APlayerWithoutAWindowIsNamedByItsOwnNames) {
    const qint32 self = ::getpid();
    QTemporaryDir data;
    QDir().mkpath(data.path() + "/applications");
    QFile entry(data.path() + "/applications/org.example.Tune.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Tune Player\nExec=tune %U\n");
    entry.close();
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME"), savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path() + "/none"));
    struct Case {
        const char* name;
        bool regularOwner;
        QString desktopEntry, identity;
        QString app;
        std::optional<QString> bundleID;
    } cases[] = {
        {"identity only", false, "", "mpv", "mpv", std::nullopt},
        {"installed desktop entry", false, "org.example.Tune", "Tune", "Tune Player", QString("org.example.Tune")},
        {"entry not installed: identity", false, "org.example.Gone", "Gone Player", "Gone Player",
         QString("org.example.Gone")},
        {"an entry id that is a path is not read", false, "../../etc/passwd", "Safe", "Safe", std::nullopt},
        {"blank identity", false, "", "  ", "Browser", std::nullopt},
        {"a regular owner wins", true, "org.example.Tune", "mpv", "Player", QString("org.example.Player")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppLookupGuard guard({[&](qint32 pid) -> std::optional<SystemMedia::RunningApp> {
                                  if (c.regularOwner && pid == self)
                                      return SystemMedia::RunningApp{"Player", QString("org.example.Player")};
                                  return std::nullopt;
                              },
                              {}});
        QJsonObject line{{"pid", self}, {"playing", 1}, {"title", "Song"}};
        if (!c.desktopEntry.isEmpty()) line["desktopEntry"] = c.desktopEntry;
        if (!c.identity.isEmpty()) line["identity"] = c.identity;
        QTemporaryDir dir;
        SystemMedia media(printing(dir, {json(line)}));
        Reports reports(media);
        media.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.states.empty(); }, 3000));
        EXPECT_EQ(reports.states[0].app, c.app);
        EXPECT_EQ(reports.states[0].bundleID, c.bundleID);
    }
    qputenv("XDG_DATA_HOME", savedHome);
    qputenv("XDG_DATA_DIRS", savedDirs);
}

// The child gets a parent-death signal and neither PERL* variables nor our standard input.
TEST(SystemMedia, TheHelperDiesWithUsAndRunsClean) {
    QTemporaryDir dir;
    qputenv("PERL5OPT", "-Mhostile");
    SystemMedia::Config config;
    config.library = QStringLiteral("/unused");
    config.interpreter = writeScript(dir, "probe.py", R"(#!/usr/bin/python3
import ctypes, json, os, sys, time
sig = ctypes.c_int(0)
ctypes.CDLL(None).prctl(2, ctypes.byref(sig))  # PR_GET_PDEATHSIG
perl = [k for k in os.environ if k.startswith("PERL")]
title = "sig=%d perl=%s stdin=%r" % (sig.value, ",".join(perl) or "none", sys.stdin.read())
sys.stdout.write(json.dumps({"pid": 0, "playing": 0, "title": title}) + "\n")
sys.stdout.flush()
time.sleep(30)
)");
    SystemMedia media(config);
    media.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.state().has_value(); }, 3000));
    EXPECT_EQ(media.state()->title, QString("sig=%1 perl=none stdin=''").arg(SIGTERM));
}

TEST(SystemMedia, ALaunchThatFailsGivesUpAtOnce) {
    ScopedManualClock clock;
    SystemMedia::Config config;
    config.library = QStringLiteral("/unused");
    config.interpreter = QStringLiteral("/nonexistent/perl");
    SystemMedia media(config);
    media.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.failures() == 3; }, 3000));
    EXPECT_FALSE(media.process());
    clock.clock.advance(30);
    media.start();
    EXPECT_FALSE(media.process());
}

// Short runs spread between healthy ones never add up; only three quick endings in a row stop the helper.
TEST(SystemMedia, OnlyThreeShortRunsInARowGiveUp) {
    ScopedManualClock clock;
    QTemporaryDir dir;
    SystemMedia media(printing(dir, {}));
    const struct {
        double lasts;
        int failures;
        bool restarted;
    } runs[] = {{2, 1, true}, {10, 0, true}, {60, 0, true}, {9.9, 1, true}, {10, 0, true}, {30, 0, true},
                {1, 1, true}, {0, 2, true},  {10, 0, true}, {1, 1, true},   {1, 2, true},  {1, 3, false}};
    media.start();
    for (size_t i = 0; i < std::size(runs); ++i) {
        const auto& r = runs[i];
        ASSERT_TRUE(media.process()) << "run " << i;
        const qint64 pid = *media.process();
        clock.clock.advance(r.lasts);
        ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !media.process(); }, 3000)) << "run " << i;
        EXPECT_EQ(media.failures(), r.failures) << "run " << i;
        // The pause before a restart stays, whatever the count.
        clock.clock.advance(4.9);
        EXPECT_FALSE(media.process()) << "run " << i;
        clock.clock.advance(0.1);
        EXPECT_EQ(media.process().has_value(), r.restarted) << "run " << i;
    }
    clock.clock.advance(60);
    media.start();
    EXPECT_FALSE(media.process());
}

class PeerSystemMedia : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!bus.start(&why)) GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (!player.start(&why)) GTEST_SKIP() << "fake MPRIS player did not start: " << why.toStdString();
        ASSERT_TRUE(
            player.command(R"({"set":{"PlaybackStatus":"Playing","CanSeek":true,"Position":{"$t":"x","v":1000000},)"
                           R"("Metadata":{"xesam:title":"Song","xesam:artist":["A"],"mpris:trackid":"/track/1"}}})"));
    }
    PrivateBus bus;
    FakePlayer player;
};

TEST_F(PeerSystemMedia, StateIsFilledWithinASecond) {
    qputenv("PERL5OPT", "-Mno::such::module"); // would stop perl if it got through
    SystemMedia media;
    QElapsedTimer t;
    t.start();
    media.start();
    ASSERT_TRUE(media.process());
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.state().has_value(); }, 1000)) << "no state within 1 s";
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(media.state()->title, "Song");
    EXPECT_EQ(media.state()->artist, "A");
    EXPECT_TRUE(media.state()->playing);
    EXPECT_EQ(media.state()->app, "Fake Player") << "no application lookup installed: the player's own identity";

    const qint64 pid = *media.process();
    media.terminate();
    EXPECT_FALSE(media.process());
    EXPECT_FALSE(media.state());
    EXPECT_NE(::kill(pid_t(pid), 0), 0) << "terminate leaves no helper behind";
    media.start();
    EXPECT_FALSE(media.process()) << "nothing starts after terminate";
}

TEST_F(PeerSystemMedia, ARunOfTenSecondsOrMoreIsAlwaysRestarted) {
    ScopedManualClock clock;
    SystemMedia media;
    media.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.state().has_value(); }, 2000));
    const qint64 first = *media.process();

    clock.clock.advance(10);
    ::kill(pid_t(first), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !media.process(); }, 2000));
    EXPECT_FALSE(media.state());
    EXPECT_EQ(media.failures(), 0);
    clock.clock.advance(4.9);
    EXPECT_FALSE(media.process());
    clock.clock.advance(0.1);
    ASSERT_TRUE(media.process()) << "restarted 5 s after the end";
    EXPECT_NE(*media.process(), first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return media.state().has_value(); }, 2000));
}

TEST_F(PeerSystemMedia, ThreeShortRunsStopTheRestarts) {
    ScopedManualClock clock;
    SystemMedia media;
    int launches = 0;
    QObject::connect(&media, &SystemMedia::processChanged, [&] { launches += media.process() ? 1 : 0; });
    // The helper cannot reach a bus and ends at once, every time.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    media.start();
    for (int run = 1; run <= 3; ++run) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !media.process(); }, 3000)) << run;
        EXPECT_EQ(media.failures(), run);
        clock.clock.advance(5);
    }
    EXPECT_EQ(launches, 3);
    EXPECT_FALSE(media.process());
    media.start();
    EXPECT_FALSE(media.process());
}

TEST_F(PeerSystemMedia, SendReachesThePlayerThroughADetachedHelper) {
    ASSERT_TRUE(SystemMedia::send("next track"));
    EXPECT_TRUE(player.waitFor("call Next", 3000));
    ASSERT_TRUE(SystemMedia::send("set player position to 42.5"));
    EXPECT_TRUE(player.waitFor("call SetPosition /track/1 42500000", 3000));
}
