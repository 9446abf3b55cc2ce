// The focus blocker: which activations hide an application, the messages, the block list's
// additions, and on a real X server a listed application's window brought forward during focus.
#include "timer/FocusBlocker.h"

#include "core/NotchModel.h"
#include "platform/apps/RunningApps.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/ActiveWindowWatch.h"
#include "platform/x11/X11.h"
#include "settings/SettingsData.h"
#include "support/TestFiles.h"
#include "support/XvfbSession.h"
#include "timer/Countdown.h"
#include "ui/Look.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

using FocusBlocker::App;

namespace {

class FocusBlockerTest : public ::testing::Test {
protected:
    FocusBlockerTest() { registerSettingDefaults(store); }

    // Hides through a recorder; `hides` is what the platform would report.
    bool activate(const std::optional<App>& app, bool hides = true) {
        return FocusBlocker::handle(
            app,
            [this, hides](const QList<WId>& windows) {
                hidden << windows;
                return hides;
            },
            island, store, t);
    }
    QString hudText() const { return island.hud() ? island.hud()->text.value_or("") : ""; }

    ScopedManualClock time;
    Defaults store{QString()};
    Countdown t{store};
    NotchModel island;
    QList<WId> hidden;
};

} // namespace

TEST_F(FocusBlockerTest, WhichActivationsHide) {
    const App editor{"org.example.Editor", "Editor", {11, 12}};
    struct Case {
        const char* what;
        bool on;
        std::function<void(Countdown&)> phase;
        std::optional<App> app;
        bool hides = true; // what the platform reports
        QString hud;       // empty: left alone
    } cases[] = {
        {"off", false, [](Countdown& c) { c.startPomodoro(); }, editor, true, ""},
        {"a listed application during focus", true, [](Countdown& c) { c.startPomodoro(); }, editor, true,
         "Editor hidden during focus"},
        {"a paused focus phase", true,
         [](Countdown& c) {
             c.startPomodoro();
             c.toggle();
         },
         editor, true, ""},
        {"a break", true,
         [](Countdown& c) {
             c.setMode(Countdown::Mode::Rest);
             c.begin(300);
         },
         editor, true, ""},
        {"a plain timer", true, [](Countdown& c) { c.start(25); }, editor, true, ""},
        {"nothing running", true, [](Countdown& c) { c.stop(); }, editor, true, ""},
        {"an unlisted application", true, [](Countdown& c) { c.startPomodoro(); },
         App{"org.example.Game", "Game", {13}}, true, ""},
        {"a name is needed for nothing but the message", true, [](Countdown& c) { c.startPomodoro(); },
         App{"org.example.Editor", "", {14}}, true, "App hidden during focus"},
        {"no identifier", true, [](Countdown& c) { c.startPomodoro(); }, App{std::nullopt, "Editor", {15}}, true, ""},
        {"no application", true, [](Countdown& c) { c.startPomodoro(); }, std::nullopt, true, ""},
        {"hiding failed: nothing is claimed", true, [](Countdown& c) { c.startPomodoro(); }, editor, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.set("focus.blockApps", c.on);
        store.set("focus.blockedApps", QStringList{"org.example.Editor", "org.example.Notes"});
        island.setHUD(std::nullopt);
        hidden.clear();
        c.phase(t);
        const bool hid = activate(c.app, c.hides);
        EXPECT_EQ(hid, !c.hud.isEmpty());
        EXPECT_EQ(hudText(), c.hud);
        if (!c.hud.isEmpty()) {
            EXPECT_EQ(hidden, c.app->windows) << "every window of the application";
            EXPECT_EQ(island.hud()->icon, "hand.raised.fill");
            EXPECT_EQ(island.hud()->tint, Look::named(NamedColor::Orange));
        }
        t.stop();
    }
    // The message stays 2 s.
    t.startPomodoro();
    ASSERT_TRUE(activate(editor));
    time.clock.advance(1.9);
    EXPECT_TRUE(island.hud());
    time.clock.advance(0.2);
    EXPECT_FALSE(island.hud());
}

TEST_F(FocusBlockerTest, TheListAsTheSettingsFileGivesItBack) {
    store.set("focus.blockApps", true);
    t.startPomodoro();
    // A one-element list comes back from the file as its one text.
    store.set("focus.blockedApps", QString("org.example.Editor"));
    EXPECT_TRUE(activate(App{"org.example.Editor", "Editor", {1}}));
    store.remove("focus.blockedApps");
    EXPECT_FALSE(activate(App{"org.example.Editor", "Editor", {1}}));
}

TEST_F(FocusBlockerTest, AddingChosenApplications) {
    struct Case {
        const char* what;
        QStringList before, chosen, after;
        QString hud;
    } cases[] = {
        {"one", {}, {"org.example.Editor"}, {"org.example.Editor"}, "1 app blocked while focusing"},
        {"three", {}, {"a", "b", "c"}, {"a", "b", "c"}, "3 apps blocked while focusing"},
        {"one already listed still counts", {"a"}, {"a"}, {"a"}, "1 app blocked while focusing"},
        {"stored as the identifier running applications carry",
         {},
         {"firefox"},
         {"org.mozilla.firefox"},
         "1 app blocked while focusing"},
        {"a cancelled picker changes nothing", {"a"}, {}, {"a"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.set("focus.blockedApps", c.before);
        island.setHUD(std::nullopt);
        FocusBlocker::add(c.chosen, island, store);
        EXPECT_EQ(store.object("focus.blockedApps").toStringList(), c.after);
        EXPECT_EQ(hudText(), c.hud);
        if (island.hud()) { EXPECT_EQ(island.hud()->tint, QColor(Qt::white)); }
    }
    EXPECT_EQ(FocusBlocker::blockedText(0), "0 apps blocked while focusing");
}

TEST(FocusBlockerNoX11, NothingIsFollowedOrHidden) {
    ASSERT_FALSE(X11::available());
    ActiveWindowWatch watch;
    EXPECT_FALSE(watch.available());
    EXPECT_EQ(watch.active(), 0u);
    EXPECT_FALSE(ActiveWindowWatch::iconify({42}));
}

// --- on a real X server ---

namespace {

// ICCCM's WM_STATE of a window: 1 normal, 3 iconic, 0 when unset.
uint32_t wmState(WId window) {
    xcb_connection_t* c = X11::connection();
    const xcb_atom_t state = X11::atom("WM_STATE");
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, uint32_t(window), state, state, 0, 2), &error);
    std::free(error);
    const QList<uint32_t> values = X11::values32(reply, state);
    std::free(reply);
    return values.isEmpty() ? 0 : values.first();
}

QString apps() { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications"; }

} // namespace

TEST(PeerFocusBlockerX11, AListedWindowIsMinimisedDuringFocusOnly) {
    LUMBRA_RUN_IN_X11_CHILD("PeerFocusBlockerX11.DISABLED_InsideX");
}

// The other program: this test binary again, showing one plain window until it is ended.
TEST(PeerFocusBlockerX11, DISABLED_ClientWindow) {
    if (qgetenv("LUMBRA_BLOCKER_CLIENT") != "1") GTEST_SKIP() << "started by the peer test only";
    QWidget w;
    w.setWindowTitle("Distraction");
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::printf("READY\n");
    std::fflush(stdout);
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) loop.quit();
    });
    loop.exec();
}

TEST(PeerFocusBlockerX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (!X11::available()) {
        std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
        return;
    }
    // Only the fixture's entry names the client: Qt gives its window the class "Lumbra".
    QTemporaryDir system;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
    writeFile(apps() + "/org.example.Distraction.desktop",
              "[Desktop Entry]\nType=Application\nExec=true\nName=Distraction\nStartupWMClass=Lumbra\n");

    Defaults& d = Defaults::shared();
    registerSettingDefaults();
    d.set("focus.blockApps", true);
    d.set("focus.blockedApps", QStringList{"org.example.Distraction"});
    Countdown& t = Countdown::shared();
    ActiveWindowWatch watch;
    ASSERT_TRUE(watch.available());
    FocusBlocker::start(watch);
    QList<WId> activations;
    QObject::connect(&watch, &ActiveWindowWatch::activated, [&](WId w) { activations << w; });

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMBRA_BLOCKER_CLIENT", "1");
    client.setProcessEnvironment(env);
    client.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=PeerFocusBlockerX11.DISABLED_ClientWindow"});
    ASSERT_TRUE(client.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.readAllStandardOutput().contains("READY"); }, 15000));
    std::optional<RunningApps::App> app;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (app = RunningApps::withPid(client.processId())).has_value(); }, 5000));
    ASSERT_EQ(app->bundleID, "org.example.Distraction");
    const WId window = app->windows.first();

    QWidget own;
    own.setWindowTitle("Own");
    own.resize(200, 100);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    // Asked as a pager asks: a plain activateWindow() may be refused by the window manager's focus
    // stealing rules when the machine is slow.
    const auto bringOwnForward = [&] {
        RunningApps::App self;
        self.pid = QCoreApplication::applicationPid();
        self.windows = {own.winId()};
        for (int attempt = 0; attempt < 3; ++attempt) {
            RunningApps::activate(self);
            if (QTest::qWaitFor([&] { return watch.active() == own.winId(); }, 3000)) return true;
        }
        return false;
    };
    // Asked as a pager asks, then, where a loaded window manager lets the request pass, by giving
    // the window the keyboard outright: the manager makes it the active window once it has it.
    const auto bringClientForward = [&] {
        activations.clear();
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (attempt % 2 == 0)
                RunningApps::activate(*app);
            else
                X11::takeFocus(window);
            if (QTest::qWaitFor([&] { return activations.contains(window); }, 4000)) return true;
        }
        return false;
    };

    // During a break the application comes forward and stays.
    ASSERT_TRUE(bringOwnForward());
    t.setMode(Countdown::Mode::Rest);
    t.begin(300);
    ASSERT_TRUE(bringClientForward());
    QCoreApplication::processEvents();
    EXPECT_EQ(wmState(window), 1u) << "a break never blocks";

    // During focus it is minimised at once, and the island says so.
    ASSERT_TRUE(bringOwnForward());
    t.startPomodoro();
    // The blocker may minimise the window before this test's own watcher reads it as active.
    const bool seen = bringClientForward();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(window) == 3; }, 10000))
        << "the window was not minimised (its activation " << (seen ? "was" : "was not") << " seen)";
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text.value_or(""), "Distraction hidden during focus");
    t.stop();

    client.kill();
    client.waitForFinished(3000);
}
