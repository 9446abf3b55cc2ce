// The engine across a lock: logind's stand-in (python3-dbusmock) locks and wakes the session on a
// private bus, gnome-keyring on the same bus holds the password, frames come from a fake camera.
#include "lockscreen/FaceUnlock.h"

#include "core/NotchModel.h"
#include "lockscreen/FaceLog.h"
#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"
#include "platform/files/Defaults.h"
#include "platform/session/Keyring.h"
#include "platform/session/ScreenLock.h"
#include "platform/session/SystemSleep.h"
#include "platform/x11/KeyTyper.h"
#include "support/KeyboardHolder.h"
#include "support/KeyringDaemon.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"
#include "support/XvfbSession.h"

#include "support/FacePrintSamples.h"
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <unistd.h>

using FacePrints::Print;
using Mode = FaceUnlock::Mode;

namespace {

const QString kLogind = "org.freedesktop.login1";
const QString kMock = "org.freedesktop.DBus.Mock";
const QString kSessionPath = "/org/freedesktop/login1/session/c1";

const Print kUser = FacePrintSamples::make(1);

QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

struct FakeSource : FrameSource {
    bool start(std::function<void(CameraFrameRef)>) override { return true; }
    void stop() override {}
};

struct FaceLifecycle : ::testing::Test {
    ScopedManualClock time;
    PrivateBus bus;
    KeyringDaemon keyring;
    std::unique_ptr<QProcess> logind;
    QDBusConnection conn{QString()};
    std::unique_ptr<ScreenLock> lock;
    std::unique_ptr<SystemSleep> sleep;
    FaceUnlock& face = FaceUnlock::shared();
    QStringList typed;
    double idle = std::numeric_limits<double>::infinity();
    std::optional<bool> displaysOff = false;

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (!keyring.start(bus.address(), &why))
            GTEST_SKIP() << "gnome-keyring-daemon did not start: " << why.toStdString();
        const QString python = mockPython();
        if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "face-lifecycle-test");
        ASSERT_TRUE(conn.isConnected());
        logind = std::make_unique<QProcess>();
        logind->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        logind->start(python, {"-m", "dbusmock", "--session", "--template", "logind"});
        ASSERT_TRUE(logind->waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kLogind).value(); }, 10000));
        ASSERT_TRUE(
            call("/org/freedesktop/login1", kMock, "AddSession", {"c1", "seat0", uint(getuid()), "tester", true}));

        lock = std::make_unique<ScreenLock>(ScreenLock::Buses{conn, conn, "c1"});
        sleep = std::make_unique<SystemSleep>(conn);
        bool lockReady = false, sleepReady = false;
        QObject::connect(lock.get(), &ScreenLock::ready, [&] { lockReady = true; });
        QObject::connect(sleep.get(), &SystemSleep::ready, [&] { sleepReady = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return lockReady && sleepReady; }, 10000));

        face.observe(*lock, *sleep);
        face.setFrameSource([] { return std::make_unique<FakeSource>(); });
        face.setTyper([this](const QString& p) { typed << p; });
        face.setInputProbes([this] { return idle; }, [this] { return displaysOff; });
        Defaults::shared().set("haptics.faceUnlock", false);
    }
    void TearDown() override {
        face.setTyper(nullptr);
        face.setPasswordReader(nullptr);
        face.setInputProbes(nullptr, nullptr);
        if (logind) {
            logind->terminate();
            if (!logind->waitForFinished(3000)) logind->kill();
        }
        QDBusConnection::disconnectFromBus("face-lifecycle-test");
    }

    bool call(const QString& path, const QString& iface, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kLogind, path, iface, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.type() != QDBusMessage::ErrorMessage;
    }
    // Sets the session's LockedHint and waits until the lock source has it.
    void setLocked(bool on) {
        ASSERT_TRUE(call(kSessionPath, "org.freedesktop.login1.Session", "SetLockedHint", {on}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lock->lockedHint() == on; }, 5000));
    }
    void prepareForSleep(bool start) {
        ASSERT_TRUE(
            call("/org/freedesktop/login1", kMock, "EmitSignal",
                 {"org.freedesktop.login1.Manager", "PrepareForSleep", "b", QVariant::fromValue(QVariantList{start})}));
    }
    QByteArray logText() const {
        QFile f(FaceLog::defaultPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool waitForLog(const QByteArray& line, int ms = 5000) {
        return QTest::qWaitFor([&] { return logText().contains(line); }, ms);
    }
    void storePassword(const QString& p) {
        ASSERT_TRUE(offMain([p] { return Keyring::set("faceUnlock.password", p); }));
    }
    // Enrolled, switched on, with a stored password: face unlock is ready.
    void makeReady() {
        ASSERT_TRUE(FacePrints::store(QList<Print>(12, kUser)));
        Defaults::shared().set("faceUnlock.enabled", true);
        Defaults::shared().set("faceUnlock.hasPassword", true);
        storePassword("hunter2");
        face.start();
        settleWorkers();
        ASSERT_TRUE(face.ready());
    }
    // Locks and waits until the password has been read and the unlock run started.
    void lockAndRead() {
        setLocked(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return face.holdsPassword(); }, 10000));
        EXPECT_EQ(face.mode(), Mode::Unlock);
    }
    void matches(int n) {
        for (int i = 0; i < n; ++i) {
            time.clock.advance(0.25);
            face.handle(kUser, {QRectF(0.4, 0.3, 0.3, 0.4)});
        }
    }
};

} // namespace

TEST_F(FaceLifecycle, AWakeFromSleepArmsAndThreeMatchesTypeOnce) {
    makeReady();
    lockAndRead();
    EXPECT_TRUE(logText().contains(" locked; ready true\n"));
    EXPECT_TRUE(logText().contains(" camera running for 60 s\n"));
    EXPECT_FALSE(face.armed()) << "right after the lock the engine is not armed";
    matches(3);
    EXPECT_TRUE(typed.isEmpty());

    prepareForSleep(true);
    prepareForSleep(false);
    ASSERT_TRUE(waitForLog(" woke; password true, screen locked true\n"));
    EXPECT_TRUE(face.armed());
    EXPECT_EQ(face.mode(), Mode::Unlock);
    matches(3);
    EXPECT_EQ(typed, QStringList{"hunter2"});
    EXPECT_EQ(face.mode(), Mode::Idle) << "the camera stops once it typed";

    // Woken again within 15 s: the guard holds.
    face.woke();
    matches(3);
    EXPECT_EQ(typed.size(), 1);

    setLocked(false);
    EXPECT_FALSE(face.holdsPassword());
    EXPECT_TRUE(logText().contains(" unlocked\n"));
    EXPECT_FALSE(logText().contains("hunter2")) << "the log never holds the password";
}

TEST_F(FaceLifecycle, SleepingStopsTheUnlockRun) {
    makeReady();
    lockAndRead();
    prepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.mode() == Mode::Idle; }, 5000));
    EXPECT_TRUE(face.holdsPassword()) << "the password stays until unlock";
}

TEST_F(FaceLifecycle, LockWithoutWhatItNeedsStartsNothing) {
    makeReady();
    struct Case {
        const char* what;
        std::function<void(FaceLifecycle&)> prepare;
        QByteArray line;
    };
    const Case cases[] = {
        {"face unlock switched off", [](FaceLifecycle&) { Defaults::shared().set("faceUnlock.enabled", false); },
         " locked; ready false\n"},
        {"no stored password", [](FaceLifecycle& t) { t.storePassword(QString()); },
         " password unreadable (keyring 1)\n"},
        {"the keyring locked",
         [](FaceLifecycle& t) {
             t.storePassword("hunter2");
             QDBusInterface service("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                    "org.freedesktop.Secret.Service", t.keyring.bus());
             const QDBusMessage r = service.call("Lock", QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(
                                                             "/org/freedesktop/secrets/collection/login")}));
             ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
         },
         " password unreadable (keyring 3)\n"},
    };
    for (const Case& c : cases) {
        c.prepare(*this);
        setLocked(true);
        ASSERT_TRUE(waitForLog(c.line)) << c.what;
        settleWorkers();
        EXPECT_EQ(face.mode(), Mode::Idle) << c.what;
        EXPECT_FALSE(face.holdsPassword()) << c.what;
        face.checkInput();
        EXPECT_EQ(face.mode(), Mode::Idle) << c.what << ": no poll arms without a password";
        setLocked(false);
        Defaults::shared().set("faceUnlock.enabled", true);
        QFile::remove(FaceLog::defaultPath());
    }
}

TEST_F(FaceLifecycle, StartAsksTheKeyringOnceWithDialogsAllowedAndKeepsNothing) {
    std::atomic<int> interactive{0}, quiet{0};
    face.setPasswordReader([&](bool mayAsk, int* status) {
        ++(mayAsk ? interactive : quiet);
        *status = 0;
        return std::optional<Secret>(Secret::fromText("hunter2"));
    });
    // Not ready: nothing is read.
    face.start();
    settleWorkers();
    EXPECT_EQ(interactive, 0);
    makeReady();
    EXPECT_EQ(interactive, 1);
    EXPECT_EQ(quiet, 0);
    EXPECT_FALSE(face.holdsPassword()) << "the value read at start is dropped";
    lockAndRead();
    EXPECT_EQ(quiet, 1) << "at the lock screen nobody could answer a dialog";
    EXPECT_EQ(interactive, 1);
}

TEST_F(FaceLifecycle, AnUnlockBeforeTheReadEndsLeavesNoRun) {
    makeReady();
    QSemaphore proceed;
    face.setPasswordReader([&proceed](bool, int* status) {
        proceed.acquire();
        *status = 0;
        return std::optional<Secret>(Secret::fromText("hunter2"));
    });
    setLocked(true);
    setLocked(false);
    proceed.release();
    settleWorkers();
    settleQueued();
    EXPECT_FALSE(face.holdsPassword()) << "a password read for an ended lock is dropped";
    EXPECT_EQ(face.mode(), Mode::Idle);
}

TEST_F(FaceLifecycle, InputAtTheLockScreenArmsOnlyAfterThreeSeconds) {
    makeReady();
    struct Case {
        const char* what;
        double afterLock, idleSeconds;
        bool arms;
    };
    const Case cases[] = {
        {"input 2 s after locking", 2, 0.5, false},
        {"input 4 s after locking", 4, 0.5, true},
        {"no input for 1.2 s", 4, 1.2, false},
        {"idle time unreadable", 4, std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        lockAndRead();
        face.stopCamera();
        idle = c.idleSeconds;
        time.clock.advance(c.afterLock);
        face.checkInput();
        EXPECT_EQ(face.armed(), c.arms) << c.what;
        EXPECT_EQ(face.mode(), c.arms ? Mode::Unlock : Mode::Idle) << c.what << ": an armed poll starts a 30 s run";
        EXPECT_EQ(logText().contains(" input at the lock screen; armed\n"), c.arms) << c.what;
        idle = std::numeric_limits<double>::infinity();
        setLocked(false);
        QFile::remove(FaceLog::defaultPath());
    }
}

TEST_F(FaceLifecycle, ThePollFollowsTheDisplaysPowerLevel) {
    makeReady();
    lockAndRead();
    displaysOff = true;
    face.checkInput();
    EXPECT_EQ(face.mode(), Mode::Idle) << "displays off stop the camera";
    EXPECT_FALSE(face.armed());
    displaysOff = false;
    face.checkInput();
    EXPECT_TRUE(logText().contains(" woke; password true, screen locked true\n"));
    EXPECT_TRUE(face.armed());
    EXPECT_EQ(face.mode(), Mode::Unlock);
    // No DPMS at all: nothing changes.
    face.stopCamera();
    displaysOff.reset();
    face.checkInput();
    EXPECT_EQ(face.mode(), Mode::Idle);
}

TEST_F(FaceLifecycle, AWrongPasswordIsTypedOnceThenFaceUnlockStandsDown) {
    makeReady();
    int setupOpened = 0;
    face.setSetupOpener([&] { ++setupOpened; });
    lockAndRead();
    face.arm();
    matches(3);
    ASSERT_EQ(typed.size(), 1);
    // The locker did not end the lock.
    ASSERT_TRUE(waitForLog(" password rejected\n", 10000));
    EXPECT_FALSE(Defaults::shared().boolValue("faceUnlock.hasPassword"));
    EXPECT_FALSE(face.ready());
    EXPECT_FALSE(face.holdsPassword());

    // Nothing more is typed at this lock, whatever arms it.
    time.clock.advance(20);
    face.woke();
    idle = 0.1;
    face.checkInput();
    face.run(Mode::Unlock, 30);
    face.arm();
    matches(3);
    EXPECT_EQ(typed.size(), 1);

    setLocked(false);
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud.has_value());
    EXPECT_EQ(hud->text.value_or(QString()), "Face Unlock: the saved password didn't work");
    EXPECT_NE(hud->tint, QColor(Qt::white));
    ASSERT_TRUE(hud->action);
    hud->action();
    EXPECT_EQ(setupOpened, 1);
}

TEST_F(FaceLifecycle, ThePasswordIsInNoFileUnderHome) {
    makeReady();
    lockAndRead();
    setLocked(false);
    settleWorkers();
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The keyring's own file holds it encrypted; everything else must not hold it at all.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains("hunter2")) << path.toStdString();
    }
}

namespace {
// The same with a private X server: the keys go through XTest to a stand-in locker.
struct FaceTyping : FaceLifecycle {
    XvfbSession x;
    std::unique_ptr<KeyboardHolder> locker;
    void SetUp() override {
        FaceLifecycle::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LUMBRA_REQUIRE_XVFB(x);
        locker = std::make_unique<KeyboardHolder>(x.display().toUtf8());
        ASSERT_TRUE(locker->connected());
        face.setTyper(nullptr);
    }
    QList<quint32> received() {
        locker->drain();
        QList<quint32> syms;
        for (const auto& k : locker->keys()) syms << k.keysym;
        return syms;
    }
};
const QList<quint32> kTyped{KeyTyper::Left, 'h', 'u', 'n', 't', 'e', 'r', '2', KeyTyper::Return};
} // namespace

TEST_F(FaceTyping, KeysGoOnlyToALockerHoldingTheKeyboard) {
    makeReady();
    lockAndRead();
    // No locker: an ordinary window has the focus and must get nothing.
    ASSERT_TRUE(locker->focusWindow());
    face.arm();
    matches(3);
    ASSERT_TRUE(logText().contains(" typing; screen locked true, accessibility true\n"));
    EXPECT_TRUE(logText().contains(" typing: no locker holds the keyboard; nothing typed\n"));
    EXPECT_FALSE(KeyTyper::typing());
    EXPECT_TRUE(received().isEmpty());

    // The locker takes the keyboard: after the guard the password and Return reach it.
    ASSERT_TRUE(locker->grab());
    time.clock.advance(16);
    face.woke();
    matches(3);
    EXPECT_TRUE(KeyTyper::typing()) << "the key watcher is told while the keys go out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return received().size() >= kTyped.size(); }, 5000));
    EXPECT_EQ(received(), kTyped);
    EXPECT_TRUE(QTest::qWaitFor([] { return !KeyTyper::typing(); }, 5000));
    setLocked(false);
}

TEST_F(FaceTyping, AnUnlockDuringThePauseLeavesOnlyTheLeftArrow) {
    makeReady();
    lockAndRead();
    ASSERT_TRUE(locker->grab());
    face.arm();
    matches(3);
    ASSERT_TRUE(KeyTyper::typing());
    setLocked(false);
    // The second step gives up and lowers the flag.
    ASSERT_TRUE(QTest::qWaitFor([] { return !KeyTyper::typing(); }, 5000));
    EXPECT_EQ(received(), QList<quint32>{KeyTyper::Left});
}

TEST_F(FaceTyping, I3lockEndsWithTheRightPasswordAndAWrongOneIsTypedOnce) {
    const QString i3lock = QStandardPaths::findExecutable("i3lock");
    const QString wrapper = "/usr/lib/x86_64-linux-gnu/libpam_wrapper.so";
    const QString matrix = "/usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so";
    if (i3lock.isEmpty() || !QFile::exists(wrapper) || !QFile::exists(matrix))
        GTEST_SKIP() << "i3lock or libpam-wrapper is not installed";
    makeReady();
    struct Case {
        const char* what;
        QByteArray lockerPassword;
        bool unlocks;
    };
    const Case cases[] = {
        {"the saved password is the locker's", "hunter2", true},
        {"the saved password is out of date", "changed-since", false},
    };
    for (const Case& c : cases) {
        // i3lock checks through PAM; pam_wrapper gives it a service of our own.
        QTemporaryDir pam;
        QFile passdb(pam.filePath("passdb")), service(pam.filePath("i3lock"));
        ASSERT_TRUE(passdb.open(QIODevice::WriteOnly) && service.open(QIODevice::WriteOnly));
        passdb.write(qgetenv("USER").isEmpty() ? QByteArray("root") : qgetenv("USER"));
        passdb.write(":" + c.lockerPassword + ":i3lock\n");
        passdb.close();
        service.write("auth required " + matrix.toUtf8() + " passdb=" + passdb.fileName().toUtf8() + "\n");
        service.close();
        QProcess locker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", wrapper);
        env.insert("PAM_WRAPPER", "1");
        env.insert("PAM_WRAPPER_SERVICE_DIR", pam.path());
        locker.setProcessEnvironment(env);
        locker.setProcessChannelMode(QProcess::MergedChannels);
        locker.start(i3lock, {"-n"});
        ASSERT_TRUE(locker.waitForStarted(5000)) << c.what;
        KeyTyper probe(x.display().toUtf8());
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.keyboardHeldElsewhere(); }, 10000)) << c.what;

        // i3lock sets no LockedHint; logind's stand-in says locked meanwhile.
        lockAndRead();
        face.arm();
        matches(3);
        if (c.unlocks) {
            // The typing runs on this thread's event loop: wait in it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return locker.state() == QProcess::NotRunning; }, 10000))
                << c.what << ": " << locker.readAll().toStdString();
            EXPECT_EQ(locker.exitCode(), 0) << c.what;
            setLocked(false);
            EXPECT_FALSE(logText().contains("password rejected")) << c.what;
        } else {
            EXPECT_TRUE(waitForLog(" password rejected\n", 10000)) << c.what;
            EXPECT_EQ(locker.state(), QProcess::Running) << c.what;
            EXPECT_FALSE(Defaults::shared().boolValue("faceUnlock.hasPassword")) << c.what;
            locker.terminate();
            locker.waitForFinished(5000);
            setLocked(false);
        }
    }
}
