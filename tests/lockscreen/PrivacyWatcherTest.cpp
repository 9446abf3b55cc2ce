// Privacy mode over the engine's own camera: switching, the watch's frames, the lock verdict and
// what the user is told when the watch cannot do its job.
#include "lockscreen/PrivacyWatcher.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "lockscreen/CameraFeed.h"
#include "lockscreen/FaceLog.h"
#include "lockscreen/FaceScan.h"
#include "lockscreen/FaceUnlock.h"
#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"
#include "platform/session/SessionLocker.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"

#include "support/FacePrintSamples.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <random>

using FacePrints::Print;
using Mode = FaceUnlock::Mode;

namespace {

Print makePrint(unsigned seed) { return FacePrintSamples::make(seed); }

Print peaked() { return FacePrintSamples::peaked(); }

// The enrolled print and one that must come out as someone else. The stranger test works only
// while these two are farther apart than the watch's limit.
const Print kUser = makePrint(1);
const Print kStranger = peaked();
const QRectF kSeat(0.4, 0.3, 0.3, 0.4);

// A camera picture with nothing in it.
struct BlankFrame : CameraFrame {
    QImage grey() const override {
        // A new QImage has undefined contents, so it is filled; otherwise the detector would be
        // given whatever was in memory.
        QImage i(640, 480, QImage::Format_Grayscale8);
        i.fill(0);
        return i;
    }
};

// A camera picture of a real face.
struct PhotoFrame : CameraFrame {
    explicit PhotoFrame(QImage image) : image(std::move(image)) {}
    QImage grey() const override { return image; }
    QImage image;
};

// A camera worked by hand: start keeps the engine's callback, and a test pushes a frame by calling
// deliver. The callback is empty before a start, after a stop and when camera is false, so a test
// must not deliver then.
struct FakeSource : FrameSource {
    std::function<void(CameraFrameRef)> deliver;
    bool camera = true;
    bool start(std::function<void(CameraFrameRef)> onFrame) override {
        if (!camera) return false;
        deliver = std::move(onFrame);
        return true;
    }
    void stop() override { deliver = nullptr; }
};

// Puts a watcher between the shared engine, a fake camera and a locker whose answers the test
// chooses. The manual clock is the first member, so it is in place before the others are built and
// is the last to go. Timers move only when a test advances it.
struct PrivacyWatcherTest : ::testing::Test {
    ScopedManualClock time;
    FaceUnlock& face = FaceUnlock::shared();
    CameraFeed feed;
    FakeSource* source = nullptr;
    bool hasCamera = true;
    // Atomic because the lock request may run on a worker thread while the test reads and writes
    // these.
    std::atomic<bool> lockAccepted{true};
    std::atomic<int> lockRequests{0};
    bool locked = false;
    // The first function is the request and returns whether it was accepted; the second tells
    // whether the screen is locked. Keeping them apart lets a test accept a request that then
    // locks nothing.
    SessionLocker locker{[this] {
                             ++lockRequests;
                             return lockAccepted.load();
                         },
                         [this] { return locked; }};
    int setupShown = 0;
    std::unique_ptr<PrivacyWatcher> watcher;

    void SetUp() override {
        // The engine asks for a source when it needs one, so hasCamera is read at that moment. The
        // source itself is handed on through feed.wrap, which gives the watcher its way to the
        // frames; the plain pointer is only borrowed and names the latest source.
        face.setFrameSource([this] {
            auto s = std::make_unique<FakeSource>();
            s->camera = hasCamera;
            source = s.get();
            return feed.wrap(std::move(s));
        });
        watcher = std::make_unique<PrivacyWatcher>(
            face, locker, feed, PrivacyWatcher::Hooks{[this] { return locked; }, [this] { ++setupShown; }});
        // The notch model is shared by the process, so a message from earlier is cleared before a
        // test looks for one.
        NotchModel::shared().setHUD(std::nullopt);
    }
    void TearDown() override {
        // The engine is shared and outlives the fixture. Its camera is stopped while the watcher
        // and the feed that its frames pass through still exist.
        face.stopCamera();
        watcher.reset();
    }
    void enrol() {
        // The print is stored before the engine starts. Twelve equal samples leave no spread, so
        // kUser itself is an exact match.
        ASSERT_TRUE(FacePrints::store(QList<Print>(12, kUser)));
        face.start();
    }
    QString logText() const {
        QFile f(FaceLog::defaultPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // One blank camera frame through the engine's source, and its analysis back on this thread.
    void frame() {
        // Analysis happens off this thread, and the growing log shows that it is done. This works
        // for a faceless frame during a watch, as a fine verdict need not write a line. The wait
        // runs in real time and leaves the manual clock alone. A failed assertion ends just this
        // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->deliver);
        const qsizetype before = logText().size();
        source->deliver(std::make_shared<BlankFrame>());
        // Every faceless frame of a watch is logged: unsure or locking.
        ASSERT_TRUE(QTest::qWaitFor([&] { return logText().size() > before; }, 5000));
    }
    std::optional<QString> hudText() const {
        const auto& h = NotchModel::shared().hud();
        return h && h->text ? h->text : std::nullopt;
    }
};

} // namespace

// With no face stored a toggle changes nothing: no camera mode, no changed signal, just an orange
// hint and one call of the hook that opens the set-up.
TEST_F(PrivacyWatcherTest, WithoutAFaceItStaysOffAndOffersTheSetup) {
    QSignalSpy changed(watcher.get(), &PrivacyWatcher::changed);
    watcher->toggle();
    EXPECT_FALSE(watcher->on());
    EXPECT_EQ(face.mode(), Mode::Idle);
    EXPECT_EQ(setupShown, 1);
    const auto& h = NotchModel::shared().hud();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text, "Needs Face Unlock");
    EXPECT_EQ(h->icon, "faceid");
    EXPECT_EQ(h->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PrivacyWatcherTest, SwitchingOnWatchesAndOffStops) {
    enrol();
    QSignalSpy announced(&face, &FaceUnlock::privacyChanged);
    struct Step {
        bool on;
        const char* text;
        const char* icon;
        QColor tint;
        Mode mode;
        const char* logged;
    };
    // The order matters: both rows toggle the same watcher, so the second one starts from what the
    // first left behind.
    const Step steps[] = {
        {true, "Privacy Mode on", "lock.shield.fill", NamedColors::color(NamedColor::Green), Mode::Watch,
         "Privacy mode on"},
        {false, "Privacy Mode off", "lock.shield", Qt::white, Mode::Idle, "Privacy mode off"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        watcher->toggle();
        EXPECT_EQ(watcher->on(), s.on);
        EXPECT_EQ(watcher->watching(), s.on);
        EXPECT_EQ(face.mode(), s.mode);
        const auto& h = NotchModel::shared().hud();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->text, s.text);
        EXPECT_EQ(h->icon, s.icon);
        EXPECT_EQ(h->tint, s.tint);
        EXPECT_FALSE(h->level);
        EXPECT_FALSE(h->action);
        EXPECT_TRUE(logText().contains(s.logged));
        ASSERT_FALSE(announced.isEmpty());
        // Takes the latest announcement, which has to agree with the state the toggle ended in.
        EXPECT_EQ(announced.takeLast().at(0).toBool(), s.on);
    }
    EXPECT_TRUE(logText().contains("privacy: watching"));
    EXPECT_EQ(setupShown, 0);
}

// Privacy mode must not read as on while it could never lock: no picture, no verdict.
TEST_F(PrivacyWatcherTest, NoPictureWithinThreeSecondsIsToldInOrange) {
    struct Case {
        const char* name;
        bool camera;
        bool frames;
        bool told;
    };
    const Case cases[] = {
        {"frames come", true, true, false},
        {"the camera opens but gives nothing", true, false, true},
        {"no camera at all", false, false, true},
    };
    enrol();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hasCamera = c.camera;
        // Privacy mode is switched off through the old watcher first, so that the toggle further
        // down switches the new one on.
        if (watcher->on()) watcher->toggle();
        // Each case its own camera, as at a fresh start.
        face.setFrameSource([this] {
            auto s = std::make_unique<FakeSource>();
            s->camera = hasCamera;
            source = s.get();
            return feed.wrap(std::move(s));
        });
        // The old watcher goes before its successor is built, so that two of them do not listen to
        // the same feed.
        watcher.reset();
        watcher = std::make_unique<PrivacyWatcher>(face, locker, feed, PrivacyWatcher::Hooks{[] { return false; }, {}});
        watcher->toggle();
        // Watching is true even in the case without a camera. That is why the missing picture has
        // to be told separately.
        ASSERT_TRUE(watcher->watching());
        if (c.frames) { ASSERT_NO_FATAL_FAILURE(frame()); }
        // 2.9 s and then 3.1 s enclose the limit of three seconds: no message just before it, and
        // the message just after it if no frame came. In the first case a single frame is enough
        // to hold it back.
        time.clock.advance(2.9);
        EXPECT_NE(hudText(), "The camera gives no picture");
        time.clock.advance(0.2);
        EXPECT_EQ(hudText() == "The camera gives no picture", c.told);
        if (c.told) { EXPECT_EQ(NotchModel::shared().hud()->tint, NamedColors::color(NamedColor::Orange)); }
        EXPECT_TRUE(watcher->on()) << "privacy mode stays on: the camera may still come";
        // Clears the message, so the next case cannot find the one from this case.
        NotchModel::shared().setHUD(std::nullopt);
    }
}

TEST_F(PrivacyWatcherTest, FramesOfTheWatchDoNotReachTheEngine) {
    enrol();
    watcher->toggle();
    // The spy is attached after the toggle, so a change caused by switching on is not counted.
    QSignalSpy engine(&face, &FaceUnlock::changed);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(frame());
        // The third frame comes 0.6 s after the first, well inside the grace of 1.5 s. Each frame
        // is therefore logged as unsure and the watch goes on.
        time.clock.advance(0.3);
    }
    // Signals still waiting in the event queue are delivered first; a count of 0 would otherwise
    // mean little.
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(engine.count(), 0);
    EXPECT_TRUE(logText().contains("privacy: unsure, faces [], face none"));
}

// Gone from the camera for more than 1.5 s: the camera stops and the session is asked to lock;
// a lock that nothing carries out is told, since the screen stayed open.
TEST_F(PrivacyWatcherTest, AnEmptySeatLocksAndAFailedLockIsTold) {
    // The request's answer and the actual lock are separate columns, because a yes from logind
    // does not show that a locker is running. The message depends on the second alone.
    struct Case {
        const char* name;
        bool accepted;
        bool lockerLocks;
        bool told;
    };
    const Case cases[] = {
        {"the locker locks", true, true, false},
        {"logind says yes but nothing locks", true, false, true},
        {"the request fails", false, false, true},
    };
    enrol();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lockAccepted = c.accepted;
        locked = false;
        lockRequests = 0;
        NotchModel::shared().setHUD(std::nullopt);
        watcher->toggle();
        ASSERT_TRUE(watcher->watching());
        // This first empty frame starts the away clock. The next one, 1.6 s later, is past the 1.5
        // s and brings the lock; the clock by itself does not, as a verdict needs a frame.
        ASSERT_NO_FATAL_FAILURE(frame());
        time.clock.advance(1.6);
        ASSERT_NO_FATAL_FAILURE(frame());
        EXPECT_FALSE(watcher->watching());
        EXPECT_EQ(face.mode(), Mode::Idle);
        EXPECT_TRUE(logText().contains("privacy: no face for 1.6 s, faces [], face none; locking"));
        // The request is made on a worker and its outcome comes back through the event queue, so
        // the two are settled in that order.
        settleWorkers();
        ASSERT_TRUE(settleQueued());
        EXPECT_EQ(lockRequests.load(), 1);
        // The confirmation has to arrive before the clock passes kConfirmSeconds; after that the
        // locker counts as not responding.
        if (c.lockerLocks) {
            locked = true;
            locker.sessionLocked();
        }
        time.clock.advance(SessionLocker::kConfirmSeconds + 0.1);
        EXPECT_EQ(hudText() == "No screen locker responded", c.told);
        EXPECT_TRUE(watcher->on());
        EXPECT_FALSE(watcher->watching()) << "watching stays stopped until it is started again";
        // Ready for the next case: privacy mode off.
        watcher->toggle();
        ASSERT_FALSE(watcher->on());
    }
}

// The whole way with a real face: the camera's frames are scanned on the watch's worker, the
// enrolled face keeps the screen open, and an empty seat locks it.
TEST_F(PrivacyWatcherTest, TheEnrolledFaceKeepsItOpenAndAnEmptySeatLocks) {
    const QString path = QStringLiteral(LUMBRA_FIXTURE_CACHE "/astronaut.png");
    if (!QFile::exists(path)) GTEST_SKIP() << "astronaut.png is not unpacked (tools/bootstrap)";
    if (!FaceScan::available()) GTEST_SKIP() << "no face cascade installed (opencv-data)";
    // Her head and shoulders, the face about a quarter of the frame's width.
    const QImage photo = QImage(path).convertToFormat(QImage::Format_Grayscale8).copy(100, 0, 300, 300);
    const FaceScan::Result seen = FaceScan::scan(photo);
    ASSERT_TRUE(seen.print);
    // The print comes from the very picture that is shown afterwards, so the test needs no
    // prepared print and the frames match what is enrolled.
    ASSERT_TRUE(FacePrints::store(QList<Print>(12, *seen.print)));
    face.start();
    watcher->toggle();
    ASSERT_TRUE(watcher->watching());

    // Waits on the signal and not on the log, because frames with a fine verdict are expected here
    // and the log is checked for having no unsure line.
    QSignalSpy judged(watcher.get(), &PrivacyWatcher::frameJudged);
    // Eight frames at 0.3 s fill the six scores of the median and last 2.1 s, longer than the
    // grace, so both rules have had their chance to lock.
    for (int i = 0; i < 8; ++i) {
        source->deliver(std::make_shared<PhotoFrame>(photo));
        ASSERT_TRUE(QTest::qWaitFor([&] { return judged.count() == i + 1; }, 5000)) << "frame " << i;
        EXPECT_TRUE(watcher->faceSeen());
        time.clock.advance(0.3);
    }
    EXPECT_TRUE(watcher->watching());
    EXPECT_FALSE(logText().contains("privacy: unsure")) << logText().toStdString();

    // Together with the 0.3 s added after the last frame this makes 1.9 s without a face. The
    // pattern below accepts any number of that form.
    time.clock.advance(1.6);
    source->deliver(std::make_shared<BlankFrame>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher->watching(); }, 5000));
    EXPECT_TRUE(
        logText().contains(QRegularExpression(R"(privacy: no face for \d\.\d s, faces \[\], face none; locking)")));
    settleWorkers();
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(lockRequests.load(), 1);
}

// Calls watched() directly with ready prints and boxes, leaving out camera and detector. The
// user's own frame comes first, then the stranger sits in the same box, so it is the prints that
// give the stranger away and not the place.
TEST_F(PrivacyWatcherTest, AStrangerInTheSeatLocksWithTheMedianInTheLog) {
    enrol();
    watcher->toggle();
    watcher->watched(kUser, {kSeat});
    EXPECT_TRUE(watcher->watching());
    // The median rule needs six scores: the user's one and five of the stranger's. They are
    // complete after 1.25 s, before the grace could run out, so the log must name the median and
    // not a time.
    for (int i = 0; i < 6 && watcher->watching(); ++i) {
        time.clock.advance(0.25);
        watcher->watched(kStranger, {kSeat});
    }
    EXPECT_FALSE(watcher->watching());
    const QString log = logText();
    EXPECT_TRUE(log.contains(QRegularExpression(R"(privacy: unsure, faces \[0\.30\], face \d\.\d{3}\n)")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(
        QRegularExpression(R"(privacy: not you, median \d\.\d\d, faces \[0\.30\], face \d\.\d{3}; locking)")))
        << log.toStdString();
    settleWorkers();
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(lockRequests.load(), 1);
}

// After an unlock the watch waits one second and then looks again whether the screen is really
// open. A signal that comes while the screen still counts as locked must not start the camera.
TEST_F(PrivacyWatcherTest, ScreenLockStopsTheWatchAndUnlockResumesASecondLater) {
    enrol();
    watcher->toggle();
    locked = true;
    watcher->screenLocked();
    EXPECT_EQ(face.mode(), Mode::Idle);
    EXPECT_FALSE(watcher->watching());

    // Still locked a second after the unlock signal: nothing starts, and the log says why.
    watcher->screenUnlocked();
    time.clock.advance(1.01);
    EXPECT_EQ(face.mode(), Mode::Idle);
    EXPECT_TRUE(logText().contains("privacy: not watching after unlock (mode idle, locked true)"));

    // Now the screen is open. 0.9 s and then 1.1 s enclose the wait of one second.
    locked = false;
    watcher->screenUnlocked();
    time.clock.advance(0.9);
    EXPECT_EQ(face.mode(), Mode::Idle);
    time.clock.advance(0.2);
    EXPECT_EQ(face.mode(), Mode::Watch);
    EXPECT_TRUE(watcher->watching());
}

// A test run and the watch use the same camera, one at a time. The run takes the frames for the
// engine, and privacy mode stays switched on in the meantime, so the watch returns without another
// toggle.
TEST_F(PrivacyWatcherTest, ATestRunReplacesTheWatchWhichResumesWhenItEnds) {
    enrol();
    watcher->toggle();
    face.run(Mode::Test, 20);
    EXPECT_FALSE(watcher->watching());
    // The test run's frames are the engine's again.
    QSignalSpy engine(&face, &FaceUnlock::changed);
    source->deliver(std::make_shared<BlankFrame>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.count() > 0; }, 5000));
    // Goes past the 20 s given to run(). The frame after it and the wait let the engine finish the
    // run and change back.
    time.clock.advance(20.5);
    source->deliver(std::make_shared<BlankFrame>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.mode() == Mode::Watch; }, 5000));
    EXPECT_TRUE(watcher->watching());
}

// Without an enrolled face there is nobody to compare with, so removing it ends the mode,
// announces that once and leaves the toggle without effect.
TEST_F(PrivacyWatcherTest, RemovingFaceUnlockEndsPrivacyMode) {
    enrol();
    watcher->toggle();
    ASSERT_TRUE(watcher->on());
    QSignalSpy changed(watcher.get(), &PrivacyWatcher::changed);
    face.remove();
    ASSERT_TRUE(settleQueued());
    EXPECT_FALSE(watcher->on());
    EXPECT_FALSE(watcher->watching());
    EXPECT_EQ(face.mode(), Mode::Idle);
    ASSERT_EQ(changed.count(), 1);
    // And it cannot come back on without a face.
    watcher->toggle();
    EXPECT_FALSE(watcher->on());
}

namespace {

// logind on a private bus that stands in for the system bus of this process: the lock verdict goes
// through the program's own session locker.
struct PrivacyWatcherLogind : ::testing::Test {
    PrivateBus bus;
    QTemporaryDir logs;
    QProcess mock;
    // QDBusConnection has no default constructor, so the member gets a placeholder here and the
    // real connection in SetUp.
    QDBusConnection conn{QString()};

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private bus: " << why.toStdString();
        if (QProcess::execute("/usr/bin/python3", {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        // Before anything here reaches for the system bus; each test is a process of its own.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        conn = QDBusConnection::connectToBus(bus.address(), "privacy-watch-test");
        ASSERT_TRUE(conn.isConnected());
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start("/usr/bin/python3",
                   {"-m", "dbusmock", "--session", "-l", logs.filePath("logind"), "--template", "logind"});
        ASSERT_TRUE(mock.waitForStarted(5000));
        // The process is running before its name is on the bus. If the name does not appear within
        // 10 s, the test is skipped and not failed.
        if (!QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered("org.freedesktop.login1").value(); },
                             10000))
            GTEST_SKIP() << "the logind stand-in did not start";
    }
    void TearDown() override {
        mock.terminate();
        if (!mock.waitForFinished(3000)) mock.kill();
        QDBusConnection::disconnectFromBus("privacy-watch-test");
    }
    int lockCalls() const {
        QFile f(logs.filePath("logind"));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        // Compares whole words, so UnlockSession or LockSessions do not count. A line adds one at
        // most, and a log that cannot be opened counts as no calls.
        for (const QByteArray& line : f.readAll().split('\n')) n += line.split(' ').contains("LockSession");
        return n;
    }
};

} // namespace

// The same empty seat as in AnEmptySeatLocksAndAFailedLockIsTold, but with SessionLocker::shared()
// in place of the fixture's own, so the request has to reach logind over D-Bus.
TEST_F(PrivacyWatcherLogind, AnEmptySeatAsksLogindToLockTheSession) {
    ScopedManualClock time;
    FaceUnlock& face = FaceUnlock::shared();
    // The source is not wrapped in the feed here, because the frames are handed to watched()
    // directly.
    face.setFrameSource([] { return std::make_unique<FakeSource>(); });
    ASSERT_TRUE(FacePrints::store(QList<Print>(12, kUser)));
    face.start();
    CameraFeed feed;
    PrivacyWatcher watcher(face, SessionLocker::shared(), feed, {[] { return false; }, {}});
    watcher.toggle();
    ASSERT_TRUE(watcher.watching());
    // No print and no faces: this starts the away clock and must not send anything yet. The second
    // call, 1.6 s later, is the one that locks.
    watcher.watched(std::nullopt, {});
    EXPECT_EQ(lockCalls(), 0);
    time.clock.advance(1.6);
    watcher.watched(std::nullopt, {});
    EXPECT_FALSE(watcher.watching());
    // The manual clock has no say over D-Bus, so this waits in real time. Exactly one call is
    // expected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockCalls() == 1; }, 20000)) << "logind was not asked to lock";
    face.stopCamera();
}
