// The lock screen under X11 lockers that tell no session service: the saver module draws the pill
// and the band inside the window a locker hands it, i3lock and xsecurelock count as locked by their
// own windows (a look-alike window of another program does not), and Lock Screen falls back to
// them. Every locker a test starts is ended by the test.
#include "lockscreen/LockFeedServer.h"
#include "platform/process/DesktopLockers.h"
#include "platform/session/ScreenLock.h"
#include "platform/session/SessionLocker.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace {

// What the running program would tell the saver: the pill and one battery card in the band.
LockFeedWire::Snapshot batteryOnly() {
    LockFeedWire::Snapshot s;
    s.reading.battery = {true, 64, false, "battery.75"};
    s.notch = {200, 32};
    s.settings = {{"lockScreen.widgets", true},        {"lockScreen.showPill", true},
                  {"lockScreen.island", true},         {"lockScreen.vPos", 35.0},
                  {"lockScreen.layout", "Cards"},      {"lockScreen.hPos", "Center"},
                  {"lockScreen.card.battery", true},   {"lockScreen.card.nowPlaying", false},
                  {"lockScreen.card.timer", false},    {"lockScreen.card.weather", false},
                  {"lockScreen.card.upNext", false},   {"lockScreen.card.reminders", false},
                  {"lockScreen.card.focus", false},    {"lockScreen.card.devices", false},
                  {"lockScreen.card.activity", false}, {"lockScreen.card.sun", false},
                  {"lockScreen.card.stocks", false},   {"lockScreen.card.worldClock", false}};
    return s;
}

// An override-redirect window as a locker makes it, of one colour, with a WM_CLASS when given.
xcb_window_t lockerLike(X11Probe& probe, QRect r, QRgb colour, const QByteArray& wmClass = {}) {
    const xcb_window_t w = xcb_generate_id(probe.c);
    const uint32_t values[] = {colour & 0xFFFFFF, 1};
    xcb_create_window(probe.c, XCB_COPY_FROM_PARENT, w, probe.root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                      uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, probe.screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    if (!wmClass.isEmpty())
        xcb_change_property(probe.c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());
    xcb_map_window(probe.c, w);
    xcb_flush(probe.c);
    return w;
}

// Pixels of a rectangle that are neither black nor the window's first colour.
int drawn(const QImage& image, QRect r, QRgb background) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (p != 0 && p != (background & 0xFFFFFF)) ++n;
        }
    return n;
}

int blackIn(const QImage& image, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

QString saverProgram() { return QCoreApplication::applicationDirPath() + "/lumbra-lock-saver"; }

// A process that has not ended (a zombie nobody reaped has).
bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

void end(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(10000)) p.kill();
    p.waitForFinished(5000);
}

} // namespace

TEST(LockSaverPeer, DrawsThePillAndTheBandInTheLockersWindow) {
    if (!QFile::exists(saverProgram())) GTEST_SKIP() << "the saver module is not built beside the tests";
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    // The locker's window: 1280 × 800 of white at the top left, as xsecurelock would hand it.
    const QRect screen(0, 0, 1280, 800);
    const xcb_window_t window = lockerLike(probe, screen, qRgb(255, 255, 255));
    bool widgets = true;
    LockFeedServer server([&] {
        LockFeedWire::Snapshot s = batteryOnly();
        s.settings["lockScreen.widgets"] = widgets;
        return s;
    });
    ASSERT_TRUE(server.listen(LockFeedServer::socketPath()));

    QProcess saver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XSCREENSAVER_WINDOW", QString::number(window));
    env.insert("QT_QPA_PLATFORM", "offscreen"); // the saver takes the locker's display whatever this says
    saver.setProcessEnvironment(env);
    saver.setProcessChannelMode(QProcess::MergedChannels);
    saver.start(saverProgram(), {});
    ASSERT_TRUE(saver.waitForStarted(10000));

    // The pill hangs from the top centre: (200 + 96) × 32; the band is 150 high from 42 % of the
    // height on, at vPos 35: 336 + 0.35 × 90 = 367.5.
    const QRect pill(640 - 148, 0, 296, 32);
    const QRect band(0, 368, 1280, 150);
    const QRect between(0, 100, 1280, 200);
    QImage shot;
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = probe.grab(screen);
            return blackIn(shot, between) == between.width() * between.height() && drawn(shot, pill, 0) > 20 &&
                   drawn(shot, band, 0) > 500;
        },
        30000);
    shot.save(QDir::temp().filePath("lock-saver-peer.png"));
    ASSERT_TRUE(shown) << "pill " << drawn(shot, pill, 0) << ", band " << drawn(shot, band, 0) << ": "
                       << saver.readAll().toStdString();
    // One battery card, centred: nothing of the band's far ends is drawn.
    EXPECT_EQ(drawn(shot, QRect(0, 368, 400, 150), 0), 0);
    EXPECT_GT(drawn(shot, QRect(560, 368, 160, 150), 0), 500);

    // A change reaches the saver: the band goes when its setting does, the pill stays.
    widgets = false;
    server.changed();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = probe.grab(screen);
            return blackIn(shot, band) == band.width() * band.height() && drawn(shot, pill, 0) > 20;
        },
        30000));
    // The locker ends the saver with SIGTERM, and it goes at once.
    saver.terminate();
    EXPECT_TRUE(saver.waitForFinished(10000));
    end(saver);
}

TEST(LockSaverPeer, OutsideALockersWindowItSaysWhatItNeeds) {
    if (!QFile::exists(saverProgram())) GTEST_SKIP() << "the saver module is not built beside the tests";
    struct Case {
        const char* what;
        QString id;
    };
    const Case cases[] = {{"no window named", ""}, {"not a number", "lock; rm"}, {"no such window", "0x1fffff0"}};
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    for (const Case& c : cases) {
        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XSCREENSAVER_WINDOW", c.id);
        saver.setProcessEnvironment(env);
        saver.setProcessChannelMode(QProcess::MergedChannels);
        saver.start(saverProgram(), {});
        ASSERT_TRUE(saver.waitForFinished(20000)) << c.what;
        EXPECT_EQ(saver.exitCode(), 2) << c.what;
        EXPECT_TRUE(saver.readAll().contains("lumbra-lock-saver: ")) << c.what;
    }
}

// Inside an X session: a locker's own window locks, a look-alike of another program does not,
// and Lock Screen falls back from a logind that locks nothing to the locker on PATH.
TEST(LockSaverPeer, LockersOnPathLockAndCountByTheirWindows) {
    LUMBRA_RUN_IN_X11_CHILD("LockSaverPeer.DISABLED_LockersOnPathLockInside");
}

TEST(LockSaverPeer, DISABLED_LockersOnPathLockInside) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    const QDBusConnection none("lumbra-no-bus");
    ScreenLock lock({none, none, "none"});
    LockFeedServer server([] { return batteryOnly(); });
    ASSERT_TRUE(server.listen(LockFeedServer::socketPath()));
    lock.followLockers();
    QSignalSpy ready(&lock, &ScreenLock::ready);
    ASSERT_TRUE(ready.wait(20000));
    // Another program's window named like i3lock stays up through the whole test.
    lockerLike(probe, QRect(0, 0, 50, 50), qRgb(0, 0, 255), QByteArray("i3lock\0i3lock\0", 14));

    struct Case {
        const char* locker;
        const char* note;
    };
    const Case cases[] = {{"i3lock", "the face-unlock test's locker"}, {"xsecurelock", "the saver's host"}};
    for (const Case& c : cases) {
        const QString program = QStandardPaths::findExecutable(c.locker);
        if (program.isEmpty()) {
            std::printf("LUMBRA-SKIP: %s is not installed\n", c.locker);
            return;
        }
        QTemporaryDir path;
        ASSERT_TRUE(QFile::link(program, path.filePath(c.locker)));
        const QList<DesktopLockers::Locker> found = DesktopLockers::installed(path.path());
        ASSERT_EQ(found.size(), 1) << c.locker;
        qint64 pid = 0;
        SessionLocker locker(
            [&] {
                return QList<SessionLocker::Way>{
                    {"the login session", [] { return true; }}, // accepts and locks nothing, as here
                    {found[0].name, [&] { return DesktopLockers::start(found[0], &pid); }}};
            },
            [&] { return lock.isLocked(); });
        QObject::connect(&lock, &ScreenLock::locked, &locker, &SessionLocker::sessionLocked);
        QSignalSpy confirmed(&locker, &SessionLocker::confirmed);
        QSignalSpy failed(&locker, &SessionLocker::failed);
        const auto ending = qScopeGuard([&] {
            if (pid > 0 && alive(pid)) ::kill(pid_t(pid), SIGKILL);
        });
        EXPECT_FALSE(lock.isLocked()) << c.locker << ": a look-alike window is no lock";
        locker.lock();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !confirmed.isEmpty() || !failed.isEmpty(); }, 30000)) << c.locker;
        ASSERT_GT(pid, 0) << c.locker;
        ASSERT_EQ(confirmed.size(), 1) << c.locker;
        EXPECT_EQ(confirmed[0][0].toString(), c.locker);
        EXPECT_TRUE(lock.secured()) << c.locker << ": face unlock counts it as locked";
        if (QLatin1String(c.locker) == QLatin1String("xsecurelock")) {
            // Started by us, it runs the shipped saver, which draws the band from our feed.
            const QRect band(0, 520, 1920, 140), pill(960 - 148, 0, 296, 32);
            QImage shot;
            const bool shown = QTest::qWaitFor(
                [&] {
                    shot = probe.grab(QRect(0, 0, 1920, 1080));
                    return drawn(shot, band, 0) > 500 && drawn(shot, pill, 0) > 20;
                },
                30000);
            shot.save(QDir::temp().filePath("lock-xsecurelock-peer.png"));
            EXPECT_TRUE(shown) << "band " << drawn(shot, band, 0) << ", pill " << drawn(shot, pill, 0);
        }
        // The locker ends; the look-alike still up counts for nothing.
        QSignalSpy unlocked(&lock, &ScreenLock::unlocked);
        ::kill(pid_t(pid), SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !unlocked.isEmpty(); }, 20000)) << c.locker;
        EXPECT_FALSE(lock.isLocked()) << c.locker;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(pid); }, 20000)) << c.locker;
    }
}
