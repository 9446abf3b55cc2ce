// Emptying the clipboard after idle time on a manual clock, and on a screen lock from stand-ins for
// logind and the screen saver on a private bus.
#include "clipboard/ClipboardClear.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"
#include "settings/SettingsData.h"
#include "support/FakePasteboard.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct IdleClear : ::testing::Test {
    FakePasteboard board;
    ScopedManualClock time;
    Defaults& d = Defaults::shared();
    void SetUp() override {
        registerSettingDefaults();
        ClipboardClear::reset();
    }
    // Ticks once a second for that many seconds; the second whose tick cleared the clipboard.
    std::optional<int> tickFor(int seconds) {
        for (int s = 1; s <= seconds; ++s) {
            time.clock.advance(1);
            // Only a change from filled to empty counts as clearing, so a clipboard that was empty
            // all along yields no second.
            const bool had = !board.content.isEmpty();
            ClipboardClear::tick();
            if (had && board.content.isEmpty()) return s;
        }
        return std::nullopt;
    }
};

} // namespace

// The copy is first seen by the tick of second 1, so it goes at the first tick a full limit later.
TEST_F(IdleClear, TheLimitFollowsClearAfter) {
    // Limits below one minute are raised to it: 0 and 0.5 both clear at second 61, the same as 1.
    // Five minutes give 300 + 1 = 301 and an hour gives 3600 + 1 = 3601.
    const struct {
        double minutes;
        int clearedAt;
    } cases[] = {{5, 301}, {0.5, 61}, {0, 61}, {60, 3601}, {1, 61}};
    for (const auto& c : cases) {
        // All cases run in one test body, so the reset that the fixture does once has to be
        // repeated, or a count from the previous case would carry over.
        SetUp();
        d.set("clipboard.autoClear", QString("After Idle Time"));
        d.set("clipboard.clearAfter", c.minutes);
        ClipboardClear::tick(); // learns the state
        board.copyText("secret");
        // 4000 seconds lie beyond the longest limit, 3601, so each case has time to clear.
        EXPECT_EQ(tickFor(4000), c.clearedAt) << c.minutes;
        EXPECT_TRUE(board.content.isEmpty());
    }
}

// Without the settings table's default the key reads as 0: a minute.
TEST(IdleClearUnregistered, AnAbsentLimitIsAMinute) {
    // The IdleClear fixture is not used here because its SetUp registers the very defaults that
    // have to be absent.
    FakePasteboard board;
    ScopedManualClock time;
    ClipboardClear::reset();
    Defaults::shared().set("clipboard.autoClear", QString("After Idle Time"));
    // If the key had a default already, the result below would say nothing about an absent limit,
    // so the test stops here.
    ASSERT_FALSE(Defaults::shared().contains("clipboard.clearAfter"));
    ClipboardClear::tick();
    board.copyText("secret");
    int s = 0;
    // The cap of 200 ends the loop if clearing never happens, and the check after it then fails
    // with 200 instead of 61.
    while (!board.content.isEmpty() && s < 200) {
        time.clock.advance(1);
        ++s;
        ClipboardClear::tick();
    }
    EXPECT_EQ(s, 61);
}

// The second copy comes 200 s into a limit of 300 s. If the first count had run on, the clipboard
// would be emptied 101 s later instead of 301 s.
TEST_F(IdleClear, ACopyRestartsTheCount) {
    d.set("clipboard.autoClear", QString("After Idle Time"));
    d.set("clipboard.clearAfter", 5);
    ClipboardClear::tick();
    board.copyText("first");
    EXPECT_FALSE(tickFor(200));
    board.copyText("second");
    EXPECT_EQ(tickFor(400), 301) << "300 s after the tick that saw the second copy";
}

TEST_F(IdleClear, AnEmptyClipboardAndOtherModesAreLeftAlone) {
    d.set("clipboard.autoClear", QString("After Idle Time"));
    // The board's change count shows a clear even if the content was empty before and after, which
    // tickFor cannot see.
    const qint64 count = board.count;
    EXPECT_FALSE(tickFor(200));
    EXPECT_EQ(board.count, count) << "an empty clipboard is never cleared again";
    // Unknown words and an empty setting behave like "Never": only the exact name of the idle mode
    // starts a count.
    for (const char* mode : {"Never", "On Lock", "Sometimes", ""}) {
        SetUp();
        d.set("clipboard.autoClear", QString(mode));
        board.copyText("kept");
        EXPECT_FALSE(tickFor(4000)) << mode;
    }
}

namespace {

// Finds a Python that can import dbusmock, trying the system's own before the first one on the
// PATH, since a module installed for one may be unknown to the other. An empty result makes the
// fixture skip its test.
QString mockPython() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFileInfo(p).isExecutable()) continue;
        if (QProcess::execute(p, {"-c", "import dbusmock"}) == 0) return p;
    }
    return {};
}

const QString kLogind = "org.freedesktop.login1";
const QString kSaver = "org.freedesktop.ScreenSaver";
const QString kSaverPath = "/org/freedesktop/ScreenSaver";
const QString kMock = "org.freedesktop.DBus.Mock";

// Members are destroyed in reverse order, so the bus, declared first, outlives the processes and
// the connection that use it.
struct PeerClipboardClearOnLock : ::testing::Test {
    PrivateBus bus;
    std::vector<std::unique_ptr<QProcess>> mocks;
    // QDBusConnection has no default constructor, so this starts as an unconnected one with an
    // empty name until SetUp assigns the real one.
    QDBusConnection conn{QString()};
    FakePasteboard board;

    // The order matters: the bus has to run before anything connects, and both services need their
    // names before calls are sent to them. A missing tool skips the test instead of failing it.
    // GoogleTest runs TearDown even then, so that has to cope with a half-built fixture.
    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        const QString python = mockPython();
        if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "clipboard-clear-test");
        ASSERT_TRUE(conn.isConnected());
        if (!startMock(python, {"-m", "dbusmock", "--session", "--template", "logind"}, kLogind))
            GTEST_SKIP() << "the logind stand-in did not start";
        if (!startMock(python, {"-m", "dbusmock", "--session", kSaver, kSaverPath, kSaver}, kSaver))
            GTEST_SKIP() << "the screen saver stand-in did not start";
        // This creates the session "c1", which lockedHint addresses by its path and which the test
        // names to ScreenLock.
        ASSERT_TRUE(call(kLogind, "/org/freedesktop/login1", kMock, "AddSession",
                         {"c1", "seat0", uint(getuid()), "tester", true}));
        // The plain mock has no methods of its own, so GetActive is added with a fixed answer of
        // False: the screen saver starts out inactive.
        ASSERT_TRUE(call(kSaver, kSaverPath, kMock, "AddMethod", {"", "GetActive", "", "b", "ret = False"}));
        registerSettingDefaults();
        ClipboardClear::reset();
    }
    void TearDown() override {
        for (auto& p : mocks) {
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
        }
        QDBusConnection::disconnectFromBus("clipboard-clear-test");
    }
    // A started process is not yet a usable service, so this waits up to ten seconds for its name
    // to appear on the bus.
    bool startMock(const QString& python, const QStringList& args, const QString& name) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(python, args);
        if (!p->waitForStarted(5000)) return false;
        // The process is stored before the wait, so TearDown still ends it if the name never shows
        // up.
        mocks.push_back(std::move(p));
        return QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(name).value(); }, 10000);
    }
    // Blocks for up to five seconds. An error reply is recorded with its message, and the returned
    // false lets the caller stop.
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
        ASSERT_TRUE(call(kLogind, "/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session",
                         "SetLockedHint", {on}));
    }
    // The mock's EmitSignal takes the signal's arguments as one list, so the single boolean is
    // wrapped in a list of its own, with "b" as its signature.
    void saverActive(bool on) {
        ASSERT_TRUE(call(kSaver, kSaverPath, kMock, "EmitSignal",
                         {kSaver, "ActiveChanged", "b", QVariant::fromValue(QVariantList{on})}));
    }
};

} // namespace

TEST_F(PeerClipboardClearOnLock, OnlyOnLockClearsWhenTheScreenLocks) {
    ScreenLock lock(ScreenLock::Buses{conn, conn, "c1"});
    bool ready = false;
    QObject::connect(&lock, &ScreenLock::ready, [&] { ready = true; });
    // A signal sent before ScreenLock is ready could be missed, so nothing is locked until it
    // reports that it is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, 10000));
    ClipboardClear::follow(lock);
    int locks = 0, unlocks = 0;
    QObject::connect(&lock, &ScreenLock::locked, [&] { ++locks; });
    QObject::connect(&lock, &ScreenLock::unlocked, [&] { ++unlocks; });
    // Performs one full lock and unlock through either service and waits for each to be reported.
    // The unlock matters because the next lock has to be a change again.
    const auto lockOnce = [&](bool byLogind) {
        const int before = locks;
        byLogind ? lockedHint(true) : saverActive(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return locks == before + 1; }, 5000));
        const int unlocked = unlocks;
        byLogind ? lockedHint(false) : saverActive(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return unlocks == unlocked + 1; }, 5000));
    };
    // Neither the idle mode, "Never" nor an unknown word may react to a lock, whichever service
    // reports it.
    for (const char* mode : {"After Idle Time", "Never", "Sometimes"}) {
        Defaults::shared().set("clipboard.autoClear", QString(mode));
        board.copyText("kept");
        lockOnce(true);
        lockOnce(false);
        EXPECT_EQ(board.plainText(), "kept") << mode;
    }
    Defaults::shared().set("clipboard.autoClear", QString("On Lock"));
    lockOnce(true);
    EXPECT_TRUE(board.content.isEmpty()) << "logind's lock";
    // The first lock emptied the board, so without a new copy the check on the screen saver would
    // pass even if nothing happened.
    board.copyText("again");
    lockOnce(false);
    EXPECT_TRUE(board.content.isEmpty()) << "the screen saver's lock";
}
