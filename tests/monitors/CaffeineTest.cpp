// Keep-awake against stand-ins on a private bus (python3-dbusmock): the screen saver's
// Inhibit/UnInhibit, logind's idle inhibitor when there is no screen saver, and neither.
#include "monitors/Caffeine.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/KeepAwake.h"
#include "settings/SettingsData.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSaver = "org.freedesktop.ScreenSaver";
const QString kSaverPath = "/org/freedesktop/ScreenSaver";
const QString kLogind = "org.freedesktop.login1";
const QString kMock = "org.freedesktop.DBus.Mock";
const QString kPython = "/usr/bin/python3"; // the one with dbusmock

QString shortTime(const QDateTime& t) { return QLocale().toString(t.toLocalTime().time(), QLocale::ShortFormat); }

struct KeepAwakePeers : ::testing::Test {
    PrivateBus bus;
    std::vector<std::unique_ptr<QProcess>> mocks;
    QDBusConnection conn{QString()};
    Defaults& d = Defaults::shared();

    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (QProcess::execute(kPython, {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "caffeine-test");
        ASSERT_TRUE(conn.isConnected());
        registerSettingDefaults();
    }
    void TearDown() override {
        for (auto& p : mocks) {
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
        }
        QDBusConnection::disconnectFromBus("caffeine-test");
    }
    bool startMock(const QStringList& args, const QString& name) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(kPython, QStringList{"-m", "dbusmock", "--session"} + args);
        if (!p->waitForStarted(5000)) return false;
        mocks.push_back(std::move(p));
        return QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(name).value(); }, 10000);
    }
    QDBusMessage call(const QString& service, const QString& path, const QString& iface, const QString& method,
                      const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }
    // A screen saver whose Inhibit answers with the cookie 7, or runs the code given.
    void startSaver(const QString& inhibit = "ret = 7") {
        if (!startMock({kSaver, kSaverPath, kSaver}, kSaver)) GTEST_SKIP() << "the screen saver stand-in did not start";
        call(kSaver, kSaverPath, kMock, "AddMethod", {"", "Inhibit", "ss", "u", inhibit});
        call(kSaver, kSaverPath, kMock, "AddMethod", {"", "UnInhibit", "u", "", ""});
    }
    void startLogind() {
        if (!startMock({"--template", "logind"}, kLogind)) GTEST_SKIP() << "the logind stand-in did not start";
    }
    // The arguments of each call of the screen saver's method so far.
    QList<QVariantList> saverCalls(const QString& method) {
        const QDBusMessage reply = call(kSaver, kSaverPath, kMock, "GetMethodCalls", {method});
        QList<QVariantList> out;
        if (reply.arguments().isEmpty()) return out;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong when = 0;
            QVariantList args;
            arg.beginStructure();
            arg >> when >> args;
            arg.endStructure();
            for (QVariant& v : args)
                if (v.canConvert<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
            out << args;
        }
        arg.endArray();
        return out;
    }
    // logind's inhibitors as "what who why mode".
    QStringList inhibitors() {
        const QDBusMessage reply =
            call(kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "ListInhibitors");
        QStringList out;
        if (reply.arguments().isEmpty()) return out;
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            out << QStringList{what, who, why, mode}.join(' ');
        }
        arg.endArray();
        return out;
    }
    std::unique_ptr<KeepAwake> keepAwake() {
        auto k = std::make_unique<KeepAwake>(KeepAwake::Buses{conn, conn});
        EXPECT_TRUE(QTest::qWaitFor([&] { return k->probed(); }, 5000));
        return k;
    }
    static std::optional<HUD> hud() { return NotchModel::shared().hud(); }
};

} // namespace

TEST_F(KeepAwakePeers, ToggleHoldsOneScreenSaverInhibitionAndReleasesItsCookie) {
    startSaver();
    auto k = keepAwake();
    Caffeine c(d, *k);
    ASSERT_TRUE(k->available());

    c.toggle();
    EXPECT_TRUE(c.active());
    EXPECT_TRUE(d.boolValue("caffeine.on"));
    ASSERT_TRUE(hud());
    EXPECT_EQ(hud()->text, "Caffeine On");
    EXPECT_EQ(hud()->icon, "cup.and.saucer.fill");
    EXPECT_EQ(hud()->tint, NamedColors::color(NamedColor::Yellow));
    EXPECT_EQ(c.statusText(), "Active");
    ASSERT_TRUE(QTest::qWaitFor([&] { return k->held(); }, 5000));

    // Starting again, timed or not, keeps the one inhibition.
    c.start(std::nullopt);
    c.keepAwake(15);
    // Anything those sent went out on this connection before the question below, so the stand-in
    // has recorded it by the time it answers.
    EXPECT_EQ(saverCalls("Inhibit"), (QList<QVariantList>{{"Lumbra", "Lumbra Caffeine"}}));

    c.toggle();
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(c.until());
    EXPECT_FALSE(d.boolValue("caffeine.on"));
    EXPECT_EQ(hud()->text, "Caffeine Off");
    EXPECT_EQ(hud()->icon, "cup.and.saucer");
    EXPECT_EQ(hud()->tint, QColor(Qt::white));
    EXPECT_EQ(c.statusText(), "Inactive");
    ASSERT_TRUE(QTest::qWaitFor([&] { return saverCalls("UnInhibit").size() == 1; }, 5000));
    EXPECT_EQ(saverCalls("UnInhibit").first(), QVariantList{7u});
    EXPECT_FALSE(k->held());
}

TEST_F(KeepAwakePeers, TimedKeepAwakeEndsAtItsTickAndLeavesTheWishAlone) {
    startSaver();
    ScopedManualClock clock;
    auto k = keepAwake();
    Caffeine c(d, *k);

    c.keepAwake(30);
    EXPECT_TRUE(c.active());
    ASSERT_TRUE(QTest::qWaitFor([&] { return k->held(); }, 5000));
    EXPECT_FALSE(d.boolValue("caffeine.on"));
    ASSERT_TRUE(c.until());
    EXPECT_EQ(now().secsTo(*c.until()), 1800);
    EXPECT_EQ(hud()->text, "Caffeine until " + shortTime(*c.until()));
    EXPECT_EQ(hud()->icon, "cup.and.saucer.fill");
    EXPECT_EQ(c.statusText(), "Until " + shortTime(*c.until()));

    clock.clock.advance(1799);
    c.tick();
    EXPECT_TRUE(c.active());
    clock.clock.advance(1);
    c.tick();
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(c.until());
    ASSERT_TRUE(QTest::qWaitFor([&] { return saverCalls("UnInhibit").size() == 1; }, 5000));

    // Without minutes it is an untimed start.
    c.keepAwake(std::nullopt);
    EXPECT_EQ(hud()->text, "Caffeine On");
    EXPECT_FALSE(c.until());
    EXPECT_TRUE(d.boolValue("caffeine.on"));
}

TEST_F(KeepAwakePeers, StopWhenInactiveReleasesNothingButClearsTheWish) {
    startSaver();
    auto k = keepAwake();
    Caffeine c(d, *k);
    d.set("caffeine.on", true);
    c.stop();
    EXPECT_FALSE(d.boolValue("caffeine.on"));
    // Sent on this connection, the question comes after anything stop() sent.
    EXPECT_TRUE(saverCalls("Inhibit").isEmpty());
    EXPECT_TRUE(saverCalls("UnInhibit").isEmpty());
}

// Released while the request still looks at the buses, nothing is asked for; released while the
// screen saver's answer is out (it takes a while), the cookie it gives is handed back.
TEST_F(KeepAwakePeers, AReleaseBeforeTheAnswerReleasesWhenItComes) {
    startSaver("import time; time.sleep(0.3); ret = 7");
    auto k = keepAwake();
    QSignalSpy looked(k.get(), &KeepAwake::probeDone);
    k->hold();
    k->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked.count() == 1; }, 5000));
    EXPECT_TRUE(saverCalls("Inhibit").isEmpty());
    EXPECT_FALSE(k->held());

    k->hold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked.count() == 2; }, 5000));
    k->release(); // the Inhibit went out with the look's answer
    ASSERT_TRUE(QTest::qWaitFor([&] { return saverCalls("UnInhibit").size() == 1; }, 5000));
    EXPECT_EQ(saverCalls("Inhibit").size(), 1);
    EXPECT_EQ(saverCalls("UnInhibit").first(), QVariantList{7u});
    EXPECT_FALSE(k->held());
}

TEST_F(KeepAwakePeers, WithoutAScreenSaverLogindsIdleInhibitorIsHeldUntilStop) {
    startLogind();
    auto k = keepAwake();
    Caffeine c(d, *k);
    c.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return k->held(); }, 5000));
    EXPECT_EQ(inhibitors(), QStringList{"idle Lumbra Lumbra Caffeine block"});
    c.stop();
    // Closing the descriptor is the release.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inhibitors().isEmpty(); }, 5000));
}

TEST_F(KeepAwakePeers, NoServiceMeansInactiveAndSaidSo) {
    auto k = keepAwake();
    EXPECT_FALSE(k->available());
    Caffeine c(d, *k);
    QSignalSpy changes(&c, &Caffeine::activeChanged);
    QSignalSpy probes(k.get(), &KeepAwake::probeDone);
    c.keepAwake(30);
    EXPECT_FALSE(c.active());
    // The request looks again before it says no.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hud() && hud()->text == "Keep-awake is unavailable"; }, 5000));
    EXPECT_EQ(probes.count(), 1);
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(c.until());
    EXPECT_EQ(hud()->tint, NamedColors::color(NamedColor::Orange));
    NotchModel::shared().flash(HUD::message("x", "other"), 1.5);
    c.toggle();
    EXPECT_FALSE(c.active());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hud() && hud()->text == "Keep-awake is unavailable"; }, 5000));
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(k->held());
    // A start without effect does not record the wish.
    EXPECT_FALSE(d.boolValue("caffeine.on"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(c.available());
    EXPECT_EQ(c.statusText(), "Unavailable");
}

// A service that comes after the last look serves the very next request, the screen saver and
// logind alike; while nothing was known the model does not claim to be on before the hold is there.
TEST_F(KeepAwakePeers, AServiceThatAppearsAfterTheLastLookServesTheFirstRequest) {
    for (const bool viaSaver : {true, false}) {
        SCOPED_TRACE(viaSaver ? "screen saver" : "logind");
        KeepAwake k(KeepAwake::Buses{conn, conn});
        ASSERT_TRUE(QTest::qWaitFor([&] { return k.probed(); }, 5000));
        ASSERT_FALSE(k.available());
        if (viaSaver)
            startSaver();
        else
            startLogind();
        Caffeine c(d, k);
        QSignalSpy changes(&c, &Caffeine::activeChanged);
        c.toggle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.active(); }, 5000));
        EXPECT_TRUE(k.held());
        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(d.boolValue("caffeine.on"));
        ASSERT_TRUE(hud());
        EXPECT_EQ(hud()->text, "Caffeine On");
        if (viaSaver)
            EXPECT_EQ(saverCalls("Inhibit").size(), 1);
        else
            EXPECT_EQ(inhibitors(), QStringList{"idle Lumbra Lumbra Caffeine block"});
        c.toggle();
        EXPECT_FALSE(c.active());
        EXPECT_FALSE(k.held());
        for (auto& p : mocks) {
            p->terminate();
            p->waitForFinished(3000);
        }
        mocks.clear();
        const QString gone = viaSaver ? kSaver : kLogind;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !conn.interface()->isServiceRegistered(gone).value(); }, 10000));
    }
}

// What the last look found is not what the next request uses: with logind there, a screen saver
// that comes afterwards takes the very next request, and once it has gone again logind does.
TEST_F(KeepAwakePeers, EveryRequestUsesTheInhibitorThatIsThereNow) {
    startLogind();
    KeepAwake k(KeepAwake::Buses{conn, conn});
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.probed(); }, 5000));
    ASSERT_TRUE(k.available());
    startSaver();
    Caffeine c(d, k);
    QSignalSpy failed(&k, &KeepAwake::failed);
    c.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.held(); }, 5000));
    EXPECT_EQ(saverCalls("Inhibit").size(), 1);
    EXPECT_TRUE(inhibitors().isEmpty());
    c.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saverCalls("UnInhibit").size() == 1; }, 5000));

    mocks.back()->terminate();
    mocks.back()->waitForFinished(3000);
    mocks.pop_back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !conn.interface()->isServiceRegistered(kSaver).value(); }, 10000));
    c.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.held(); }, 5000));
    EXPECT_EQ(inhibitors(), QStringList{"idle Lumbra Lumbra Caffeine block"});
    EXPECT_TRUE(c.active());
    EXPECT_EQ(failed.count(), 0);
    c.stop();
}

// A service that was there at the last look but has gone since: the request looks again and uses
// the one that is there now.
TEST_F(KeepAwakePeers, ARequestWhoseServiceWentAwayLooksAgain) {
    startSaver();
    KeepAwake k(KeepAwake::Buses{conn, conn});
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.probed(); }, 5000));
    ASSERT_TRUE(k.available());
    mocks.back()->terminate();
    mocks.back()->waitForFinished(3000);
    mocks.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !conn.interface()->isServiceRegistered(kSaver).value(); }, 10000));
    startLogind();
    QSignalSpy failed(&k, &KeepAwake::failed);
    k.hold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.held(); }, 5000));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(inhibitors(), QStringList{"idle Lumbra Lumbra Caffeine block"});
    k.release();
}

// A start before the first probe has answered, or one the screen saver refuses, turns active only
// until the answer comes.
TEST_F(KeepAwakePeers, AHoldThatFailsTurnsInactiveAgain) {
    struct Case {
        const char* name;
        bool refusingSaver;
    } cases[] = {{"probe still out, nothing there", false}, {"screen saver refuses", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusingSaver)
            startSaver("raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.AccessDenied')");
        KeepAwake k(KeepAwake::Buses{conn, conn});
        if (c.refusingSaver) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return k.probed(); }, 5000));
        }
        Caffeine caffeine(d, k);
        QSignalSpy changes(&caffeine, &Caffeine::activeChanged);
        caffeine.toggle();
        EXPECT_TRUE(caffeine.active());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caffeine.active(); }, 5000));
        EXPECT_EQ(changes.count(), 2);
        EXPECT_FALSE(d.boolValue("caffeine.on"));
        EXPECT_FALSE(k.held());
        EXPECT_EQ(caffeine.statusText(), "Unavailable") << "the rows say why nothing happened";
    }
}

TEST(KeepAwake, DisconnectedBusesAreKnownUnavailableAtOnce) {
    KeepAwake k(KeepAwake::Buses{QDBusConnection(QString()), QDBusConnection(QString())});
    EXPECT_TRUE(k.probed());
    EXPECT_FALSE(k.available());
}

// The stand-in grants every hold at once and asks no bus: the keep-awake rules can be checked on a
// machine without a screen saver service, and without touching the user's.
TEST(KeepAwake, TheStandInGrantsEveryHoldWithoutABus) {
    const auto k = KeepAwake::standIn();
    EXPECT_TRUE(k->available());
    QSignalSpy held(k.get(), &KeepAwake::heldChanged);
    QSignalSpy failed(k.get(), &KeepAwake::failed);
    k->hold();
    EXPECT_TRUE(k->held());
    k->hold();
    k->release();
    EXPECT_FALSE(k->held());
    EXPECT_EQ(held.count(), 2);
    EXPECT_EQ(failed.count(), 0);

    Defaults& d = Defaults::shared();
    d.remove("caffeine.on");
    Caffeine caffeine(d, *k);
    caffeine.start(std::nullopt);
    EXPECT_TRUE(caffeine.active());
    EXPECT_TRUE(k->held());
    EXPECT_TRUE(d.boolValue("caffeine.on"));
    caffeine.stop();
    EXPECT_FALSE(k->held());
}
