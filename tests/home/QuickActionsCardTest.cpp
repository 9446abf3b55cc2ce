// The quick-actions and colours cards: the tiles' grid and wiring, and through the real card table
// the focus session, the colour pick, and keep-awake and the lock against stand-ins for the
// screen saver and logind (python3-dbusmock) on a private bus.
#include "home/QuickActionsCard.h"
#include "app/HomeCards.h"
#include "core/NotchModel.h"
#include "core/Usage.h"
#include "home/ColorsCard.h"
#include "home/HomeCard.h"
#include "monitors/Caffeine.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/PrivateBus.h"
#include "timer/Countdown.h"
#include "timer/TimerCard.h"
#include "tools/ColorPicker.h"
#include "ui/IslandButton.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPython = "/usr/bin/python3"; // the one with dbusmock
const QString kMock = "org.freedesktop.DBus.Mock";
const QString kSaver = "org.freedesktop.ScreenSaver";
const QString kSaverPath = "/org/freedesktop/ScreenSaver";
const QString kLogind = "org.freedesktop.login1";

// An absent message and a message without text both give an empty string, so a case can check with
// one call that nothing was said.
QString hudText() {
    const auto& hud = NotchModel::shared().hud();
    return hud && hud->text ? *hud->text : QString();
}

// The card as the home grid makes it, shown in a cell of the default size.
struct ShownCard {
    // Must stay above `card`: members are built in the order they are declared, and the card's
    // initializer already hands out the parent's address. The parent also owns the card and
    // deletes it.
    QWidget parent;
    QWidget* card;
    explicit ShownCard(const char* id) : card(HomeCard::make(QString::fromLatin1(id), &parent)) {
        parent.resize(260, 152);
        card->resize(260, 152);
        parent.show();
    }
    // Null when the card is of another kind, so callers assert the result before they click it.
    QAbstractButton* tile(const char* title) const {
        auto* quick = qobject_cast<QuickActionsCard*>(card);
        return quick ? quick->tile(QString::fromLatin1(title)) : nullptr;
    }
};

struct HomeToolCards : ::testing::Test {
    QVariantMap stored = Defaults::shared().snapshot();
    void SetUp() override {
        registerSettingDefaults();
        registerHomeCards();
    }
    void TearDown() override { Defaults::shared().restore(stored); }
};

} // namespace

TEST(QuickActionsCard, SixTilesInThreeColumnsEachRunningItsOwnAction) {
    const QStringList titles{"Shot", "Record", "Color", "Awake", "Lock", "Focus"};
    QList<int> runs(6, 0);
    QuickActionsCard::Actions a;
    // Pointers to the six fields in the same order as `titles`, so index i means the same action
    // in the titles, the counters and the tiles.
    std::function<void()>* fields[] = {&a.shot, &a.record, &a.color, &a.awake, &a.lock, &a.focus};
    // `i` is captured by value, as each action must keep its own index after the loop has moved
    // on.
    for (int i = 0; i < 6; ++i) *fields[i] = [&runs, i] { ++runs[i]; };
    QuickActionsCard card(a);
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.title(), QString("Quick Actions"));
    EXPECT_EQ(card.icon(), "bolt.fill");
    EXPECT_FALSE(card.hasAction());
    ASSERT_EQ(card.tiles().size(), 6);
    const QRect first = card.tiles()[0]->geometry();
    for (int i = 0; i < 6; ++i) {
        QAbstractButton* t = card.tiles()[i];
        EXPECT_EQ(t->text(), titles[i]);
        EXPECT_GE(t->height(), QuickActionsCard::kTileHeight) << i;
        // One pixel of slack, because the width left after the gaps need not divide by three.
        EXPECT_NEAR(t->width(), first.width(), 1) << "columns share the width evenly";
        // The two sides must agree for each tile: the first three share the first row's y and the
        // last three must not.
        EXPECT_EQ(t->y() == first.y(), i < 3) << i << ": three to a row";
        // i % 3 is the column, so the tile at index 4 has to line up with the one at index 1.
        EXPECT_EQ(t->x(), card.tiles()[i % 3]->x()) << i;
    }
    // QRect::bottom() is y + height - 1, one pixel short of the real edge, and the extra 1 makes
    // up for that.
    EXPECT_EQ(card.tiles()[3]->y() - card.tiles()[0]->geometry().bottom() - 1, 8) << "8 px between the rows";
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(card.tiles()[i], Qt::LeftButton);
        QList<int> expected(6, 0);
        // The counters are never reset, so after click i exactly the actions 0 to i have run once.
        // A tile that is wired to a neighbour's action, or that fires twice, shows up at its own
        // step.
        for (int j = 0; j <= i; ++j) expected[j] = 1;
        EXPECT_EQ(runs, expected) << qPrintable(titles[i]);
    }
}

// The pick is a plain counter here, so the case needs no real colour picker. The format line is
// read right after each write to the store, so the card has to follow the setting at once; "HEX"
// is what it shows before a format is set.
TEST_F(HomeToolCards, ColorsCardFollowsTheCopyFormatAndPicks) {
    int picks = 0;
    ColorsCard card([&picks] { ++picks; });
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.title(), QString("Colors"));
    EXPECT_EQ(card.formatText(), "Copies as HEX");
    Defaults::shared().set("colors.format", "RGB");
    EXPECT_EQ(card.formatText(), "Copies as RGB");
    Defaults::shared().set("colors.format", "");
    EXPECT_EQ(card.formatText(), "Copies as HEX") << "an empty format is no format";
    EXPECT_EQ(card.pickButton()->text(), "Pick a Color");
    QTest::mouseClick(card.pickButton(), Qt::LeftButton);
    EXPECT_EQ(picks, 1);
}

TEST_F(HomeToolCards, WithoutTheSamplerBothPickersPromiseNothingAndLeaveTheIslandOpen) {
    // The rest applies only to a build without colour picking; with it, a click would start a real
    // pick.
    if (ColorPicker::built()) GTEST_SKIP() << "colour picking is built";
    NotchModel& island = NotchModel::shared();
    ShownCard quick("quickActions");
    ShownCard colors("colors");
    auto* card = qobject_cast<ColorsCard*>(colors.card);
    ASSERT_TRUE(card);
    // The cast gives both buttons one type, which the braced list needs in order to be deduced.
    for (QAbstractButton* b : {quick.tile("Color"), static_cast<QAbstractButton*>(card->pickButton())}) {
        ASSERT_TRUE(b);
        island.open(Tab::Home);
        // A message left over from an earlier case would look like one raised by this click, so it
        // is dismissed first. The null id stands in when there is none.
        island.dismissHUD(island.hud() ? island.hud()->id : QUuid());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(island.isOpen()) << qPrintable(b->text());
        EXPECT_TRUE(hudText().isEmpty()) << qPrintable(hudText());
    }
}

TEST_F(HomeToolCards, FocusStartsAFocusSessionOfTheStoredLength) {
    Defaults::shared().set("pomodoro.focus", 25);
    // The timer card is made before the click, so its later text shows that it follows the shared
    // countdown and does not just read it once when built.
    ShownCard timer("timer");
    auto* timerCard = qobject_cast<TimerCard*>(timer.card);
    ASSERT_TRUE(timerCard);
    EXPECT_EQ(timerCard->timeText(), "—") << "nothing started yet";
    ShownCard quick("quickActions");
    ASSERT_TRUE(quick.tile("Focus"));
    QTest::mouseClick(quick.tile("Focus"), Qt::LeftButton);
    const Countdown& t = Countdown::shared();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.mode(), Countdown::Mode::Focus);
    // The setting is in minutes and the countdown in seconds: 25 * 60 = 1500, shown as "25:00".
    EXPECT_DOUBLE_EQ(t.total(), 1500);
    EXPECT_EQ(timerCard->timeText(), "25:00");
    // Uses are counted in a map in the store, under a key made from the current time, so the
    // snapshot taken by the fixture also undoes this count.
    EXPECT_EQ(Defaults::shared().map(Usage::key(now())).value("Focus sessions").toInt(), 1) << "one use counted";
}

namespace {

// Stand-ins for the screen saver and logind on one private bus that serves as both the session
// and the system bus of this process; each writes the calls it receives to its log.
struct QuickActionPeers : HomeToolCards {
    PrivateBus bus;
    QTemporaryDir logs;
    std::vector<std::unique_ptr<QProcess>> mocks;
    // QDBusConnection has no default constructor, so this is an unconnected placeholder until
    // SetUp() assigns the real one.
    QDBusConnection conn{QString()};
    // What the variable held before, put back afterwards.
    std::optional<QByteArray> systemBus = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS")
                                              ? std::optional(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"))
                                              : std::nullopt;

    void SetUp() override {
        HomeToolCards::SetUp();
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private bus: " << why.toStdString();
        // A Python that cannot be started gives a negative result, so that case ends in the same
        // skip as a missing module.
        if (QProcess::execute(kPython, {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        // Before anything here reaches for the system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        conn = QDBusConnection::connectToBus(bus.address(), "quick-actions-test");
        ASSERT_TRUE(conn.isConnected());
        if (!startMock({"--template", "logind"}, kLogind, "logind"))
            GTEST_SKIP() << "the logind stand-in did not start";
        if (!startMock({kSaver, kSaverPath, kSaver}, kSaver, "saver"))
            GTEST_SKIP() << "the screen saver stand-in did not start";
        call(kSaver, kSaverPath, kMock, "AddMethod", {"", "Inhibit", "ss", "u", "ret = 7"});
        call(kSaver, kSaverPath, kMock, "AddMethod", {"", "UnInhibit", "u", "", ""});
    }
    void TearDown() override {
        for (auto& p : mocks) {
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
        }
        QDBusConnection::disconnectFromBus("quick-actions-test");
        // A variable that was unset has to be unset again, as an empty value is not the same to
        // those who read it.
        if (systemBus)
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", *systemBus);
        else
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        HomeToolCards::TearDown();
    }
    bool startMock(const QStringList& args, const QString& name, const QString& log) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(kPython, QStringList{"-m", "dbusmock", "--session", "-l", logs.filePath(log)} + args);
        if (!p->waitForStarted(5000)) return false;
        // Kept before waiting for the name, so that TearDown() also ends a process that started
        // but never showed up on the bus.
        mocks.push_back(std::move(p));
        // A running process is not yet a reachable service. The name is polled for up to ten
        // seconds while the event loop keeps running.
        return QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(name).value(); }, 10000);
    }
    // Blocks for up to five seconds, so the next setup step can count on this one. An error reply
    // fails the case but does not stop it.
    void call(const QString& service, const QString& path, const QString& iface, const QString& method,
              const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
    }
    // How often the stand-in's log names the method.
    int calls(const QString& log, const QString& method) const {
        QFile f(logs.filePath(log));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        // The method must be a whole word between spaces. A plain text search for "Inhibit" would
        // also count the lines for "UnInhibit".
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.split(' ').contains(method.toUtf8())) ++n;
        return n;
    }
};

} // namespace

TEST_F(QuickActionPeers, LockClosesTheIslandAndAsksLogindToLockTheSession) {
    // Opened first, so that finding the island closed afterwards can only be the click's doing.
    NotchModel::shared().open(Tab::Home);
    ShownCard quick("quickActions");
    ASSERT_TRUE(quick.tile("Lock"));
    QTest::mouseClick(quick.tile("Lock"), Qt::LeftButton);
    EXPECT_FALSE(NotchModel::shared().isOpen());
    // The island closes within the click, but the request travels to another process and its log,
    // so it is polled for. The count must be exactly one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls("logind", "LockSession") == 1; }, 10000))
        << "logind was not asked to lock";
}

TEST_F(QuickActionPeers, AwakeTwiceTurnsKeepAwakeOnAndOff) {
    ShownCard quick("quickActions");
    QAbstractButton* awake = quick.tile("Awake");
    ASSERT_TRUE(awake);
    Caffeine& c = Caffeine::shared();
    // The keep-awake state is shared by the whole process. Were it already on, the first click
    // would turn it off and the steps below would run the wrong way round.
    ASSERT_FALSE(c.active());
    QTest::mouseClick(awake, Qt::LeftButton);
    // Waits for both the state and the logged call, so that the hold is in place before the second
    // click gives it back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.active() && calls("saver", "Inhibit") == 1; }, 10000))
        << "keep-awake did not start";
    QTest::mouseClick(awake, Qt::LeftButton);
    // The state drops at once, without waiting for the bus; the release itself is checked on its
    // own below.
    EXPECT_FALSE(c.active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls("saver", "UnInhibit") == 1; }, 10000)) << "the hold stayed";
}
