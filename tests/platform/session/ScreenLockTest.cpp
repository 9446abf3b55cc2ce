// The one screen-lock source against a private bus with stand-ins for logind (python3-dbusmock's
// logind template) and the screen saver: each lock and unlock reaches every listener once.
#include "platform/session/ScreenLock.h"
#include "app/LockSounds.h"
#include "core/NotchModel.h"
#include "platform/audio/Sounds.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/PrivateBus.h"
#include "support/RecordingSounds.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Every test talks to Python mocks on a private bus that own the real service names, so ScreenLock
// listens there as it would on a desktop. The fixture brings up the bus, the shared connection and
// then the mocks; makeLock comes after that and returns a lock that has reported ready. A test
// then drives a mock through its control interface and either polls a Count until a signal has
// arrived, or calls settle where no signal is expected. Blocking calls leave signals queued, so
// nothing reaches a Count until the event loop runs.
const QString kLogind = "org.freedesktop.login1";
const QString kSaver = "org.freedesktop.ScreenSaver";
const QString kSaverPath = "/org/freedesktop/ScreenSaver";
const QString kMock = "org.freedesktop.DBus.Mock";

// The Python that has dbusmock (the first python3 on PATH may be another installation).
QString mockPython() {
    // findExecutable gives an empty string when PATH has no python3, which the next line skips.
    // The fixed path comes first, so PATH decides only when the system interpreter is missing or
    // lacks the module.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        // The exit code is the answer: a failed import, a crash and a program that does not start
        // all give something other than 0.
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

// Members are destroyed in reverse order, so the connection and the mock processes go before the
// bus they use.
struct PeerScreenLock : ::testing::Test {
    PrivateBus bus;
    std::vector<std::unique_ptr<QProcess>> mocks;
    // QDBusConnection has no default constructor; this unconnected placeholder is replaced in
    // SetUp.
    QDBusConnection conn{QString()};

    void SetUp() override {
        QString why;
        // A skip here leaves SetUp at once and the test body does not run, but TearDown still
        // does, so it has to cope with an empty list of mocks.
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        const QString python = mockPython();
        if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
        // Qt keeps connections in a process-wide table by name. TearDown must drop this same name,
        // or the next test would be handed the connection to a bus that has gone.
        conn = QDBusConnection::connectToBus(bus.address(), "screen-lock-test");
        ASSERT_TRUE(conn.isConnected());
        if (!startMock(python, {"-m", "dbusmock", "--session", "--template", "logind"}, kLogind))
            GTEST_SKIP() << "the logind stand-in did not start";
        if (!startMock(python, {"-m", "dbusmock", "--session", kSaver, kSaverPath, kSaver}, kSaver))
            GTEST_SKIP() << "the screen saver stand-in did not start";
        // The id c1 ties three places together: the session made here, the object path in
        // lockedHint and the id makeLock passes on.
        ASSERT_TRUE(call(kLogind, "/org/freedesktop/login1", kMock, "AddSession",
                         {"c1", "seat0", uint(getuid()), "tester", true}));
        // The last string is Python that the mock runs for each GetActive call, so the screen
        // saver reads as off at the start of a test.
        ASSERT_TRUE(call(kSaver, kSaverPath, kMock, "AddMethod", {"", "GetActive", "", "b", "ret = False"}));
        registerSettingDefaults();
    }
    void TearDown() override {
        for (auto& p : mocks) {
            p->terminate();
            // Each mock gets three seconds to end by itself before it is killed.
            if (!p->waitForFinished(3000)) p->kill();
        }
        QDBusConnection::disconnectFromBus("screen-lock-test");
    }
    // A running process is not yet a usable service: Python still has to load and claim its name.
    // Success therefore means that the name has an owner on the private bus, polled for up to ten
    // seconds.
    bool startMock(const QString& python, const QStringList& args, const QString& name) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(python, args);
        if (!p->waitForStarted(5000)) return false;
        // Stored before the wait, so that TearDown ends the process even if its name never
        // appears.
        mocks.push_back(std::move(p));
        return QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(name).value(); }, 10000);
    }
    // A time-out comes back as an error message too, so both cases record a failure naming the
    // method and return false. The failure does not stop the test; callers that need the call
    // assert on the result.
    bool call(const QString& service, const QString& path, const QString& iface, const QString& method,
              const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.type() != QDBusMessage::ErrorMessage;
    }
    void lockedHint(bool on) {
        // An assert in a helper returns from the helper only; the test that called it goes on.
        ASSERT_TRUE(call(kLogind, "/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session",
                         "SetLockedHint", {on}));
    }
    void saverActive(bool on) {
        // EmitSignal takes the interface, the name, the signature and one array holding the
        // signal's arguments, hence the list within a list. Emitting does not touch GetActive,
        // which goes on answering false.
        ASSERT_TRUE(call(kSaver, kSaverPath, kMock, "EmitSignal",
                         {kSaver, "ActiveChanged", "b", QVariant::fromValue(QVariantList{on})}));
    }
    std::unique_ptr<ScreenLock> makeLock() {
        // Both bus places get the one private connection, so nothing here depends on the machine's
        // own buses.
        auto lock = std::make_unique<ScreenLock>(ScreenLock::Buses{conn, conn, "c1"});
        bool ready = false;
        // Connected after construction, so this relies on ready being emitted from a later turn of
        // the event loop.
        QObject::connect(lock.get(), &ScreenLock::ready, [&] { ready = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ready; }, 10000));
        return lock;
    }
    // Lets the signals a sender has already sent reach the listeners: one sender's signals arrive
    // in the order sent, so once a marker it sends after them has come back, they have too. The
    // sender is a stand-in at path, or this connection when service is empty.
    void settle(const QString& service = QString(), const QString& path = kSaverPath) {
        const QString marker = QStringLiteral("org.lumbra.Test");
        const QString sender = service.isEmpty() ? conn.baseService() : service;
        QEventLoop loop;
        // The match has to be in place before the marker is sent, or the marker could pass unseen.
        ASSERT_TRUE(conn.connect(sender, path, marker, "Marker", &loop, SLOT(quit())));
        // quit() ends the loop with 0 and this timer with 1, which is how the check below tells an
        // arrived marker from a time-out.
        QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
        if (service.isEmpty())
            ASSERT_TRUE(conn.send(QDBusMessage::createSignal(path, marker, "Marker")));
        else
            ASSERT_TRUE(call(service, path, kMock, "EmitSignal", {marker, "Marker", "", QVariantList{}}));
        // The blocking call above runs no events, so a marker that is already back waits in the
        // queue until exec; a quit() before exec would have no effect.
        EXPECT_EQ(loop.exec(), 0) << "the marker did not come back";
        conn.disconnect(sender, path, marker, "Marker", &loop, SLOT(quit()));
    }
    // The marker leaves from the session object because that is where the mock offers its control
    // interface for this session.
    void settleLogind() { settle(kLogind, "/org/freedesktop/login1/session/c1"); }
    void settleSaver() { settle(kSaver, kSaverPath); }
};

// A listener that counts.
struct Count {
    int locks = 0, unlocks = 0;
    // The handlers keep a pointer to this Count, so it must stay where it is, and alive, for as
    // long as the lock can signal.
    void follow(ScreenLock& lock) {
        QObject::connect(&lock, &ScreenLock::locked, [this] { ++locks; });
        QObject::connect(&lock, &ScreenLock::unlocked, [this] { ++unlocks; });
    }
};

} // namespace

// The hint and the screen saver are two sources of one state, locked while either is on. Hint on
// gives a lock, saver on nothing, hint off nothing, saver off the single unlock.
TEST_F(PeerScreenLock, LockAndUnlockReachEveryListenerOnce) {
    auto& d = Defaults::shared();
    d.set("lockScreen.sounds", true);
    d.set("lockScreen.unlockAnimation", true);
    RecordingSounds sounds;
    const QStringList& played = sounds.played;

    auto lock = makeLock();
    Count first, second;
    first.follow(*lock);
    second.follow(*lock);
    LockSounds::follow(*lock);

    lockedHint(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.locks == 1; }, 5000));
    // The screen saver coming on under the lock is the same lock.
    saverActive(true);
    settleSaver();
    EXPECT_TRUE(lock->isLocked());
    lockedHint(false); // still locked while the screen saver is active
    settleLogind();
    EXPECT_EQ(first.unlocks, 0);
    saverActive(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.unlocks == 1; }, 5000));
    // The wait above ends at the first unlock. Draining both senders lets a second one show up
    // before the counts are compared.
    settleSaver();
    settleLogind();

    for (const Count* c : {&first, &second}) {
        EXPECT_EQ(c->locks, 1);
        EXPECT_EQ(c->unlocks, 1);
    }
    // One sound for the lock and one for the unlock, in that order; a repeated signal would
    // lengthen the list.
    EXPECT_EQ(played, (QStringList{*Sounds::eventFor("Default"), *Sounds::eventFor("Blow")}));
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Unlocked");
}

// The hint is on before the lock exists, so it is read as the starting state. The change away from
// it is still announced, which gives one unlock without any lock before it.
TEST_F(PeerScreenLock, TheStateAtStartIsNotAnnounced) {
    lockedHint(true);
    auto lock = makeLock();
    Count c;
    c.follow(*lock);
    settleLogind();
    EXPECT_TRUE(lock->isLocked());
    EXPECT_EQ(c.locks, 0);
    lockedHint(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.unlocks == 1; }, 5000));
    EXPECT_EQ(c.locks, 0);
}

TEST_F(PeerScreenLock, TheScreenSaverAloneLocksAndUnlocksAndOnlyItsOwnerCounts) {
    Defaults::shared().set("lockScreen.sounds", false);
    Defaults::shared().set("lockScreen.unlockAnimation", true);
    RecordingSounds sounds;
    const QStringList& played = sounds.played;
    auto lock = makeLock();
    Count c;
    c.follow(*lock);
    LockSounds::follow(*lock);
    // Another program sending the screen saver's signal is not the screen saver.
    QDBusMessage fake = QDBusMessage::createSignal(kSaverPath, kSaver, "ActiveChanged");
    fake << true;
    ASSERT_TRUE(conn.send(fake));
    // Without a service the marker leaves from this connection, the one that sent the fake, so its
    // return proves the fake was delivered first.
    settle();
    EXPECT_EQ(c.locks, 0);
    saverActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.locks == 1; }, 5000));
    saverActive(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.unlocks == 1; }, 5000));
    // Sounds off, animation on: the message without a sound.
    EXPECT_TRUE(played.isEmpty());
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Unlocked");
}

TEST_F(PeerScreenLock, GnomesScreenSaverLocksAsWell) {
    const QString gnome = "org.gnome.ScreenSaver", path = "/org/gnome/ScreenSaver";
    // Started before makeLock, so the GNOME name already has an owner when the lock is built. The
    // other screen saver mock keeps running and stays off.
    if (!startMock(mockPython(), {"-m", "dbusmock", "--session", gnome, path, gnome}, gnome))
        GTEST_SKIP() << "the GNOME screen saver stand-in did not start";
    ASSERT_TRUE(call(gnome, path, kMock, "AddMethod", {"", "GetActive", "", "b", "ret = False"}));
    auto lock = makeLock();
    Count c;
    c.follow(*lock);
    ASSERT_TRUE(
        call(gnome, path, kMock, "EmitSignal", {gnome, "ActiveChanged", "b", QVariant::fromValue(QVariantList{true})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.locks == 1; }, 5000));
    EXPECT_TRUE(lock->isLocked());
    ASSERT_TRUE(call(gnome, path, kMock, "EmitSignal",
                     {gnome, "ActiveChanged", "b", QVariant::fromValue(QVariantList{false})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.unlocks == 1; }, 5000));
}

// Face unlock and the self-test's note ask logind alone: a running screen saver is no lock.
TEST_F(PeerScreenLock, TheLockedHintIsReadOnItsOwn) {
    EXPECT_FALSE(ScreenLock::readLockedHint(conn, "c1"));
    saverActive(true);
    settleSaver();
    EXPECT_FALSE(ScreenLock::readLockedHint(conn, "c1")) << "the screen saver counted as a lock";
    lockedHint(true);
    EXPECT_TRUE(ScreenLock::readLockedHint(conn, "c1"));
    // The mock has no session c9, so this also shows that a failed read gives false.
    EXPECT_FALSE(ScreenLock::readLockedHint(conn, "c9")) << "another session's lock";
    lockedHint(false);
    EXPECT_FALSE(ScreenLock::readLockedHint(conn, "c1"));
}
