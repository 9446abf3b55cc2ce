// The lock-screen overlay: where the band and the pill go, which windows a lock builds and an
// unlock removes (offscreen, then on a private X server with a stand-in logind announcing the
// lock), and the one layout preview.
#include "lockscreen/LockScreen.h"

#include "core/NotchModel.h"
#include "lockscreen/LockCards.h"
#include "lockscreen/LockFeed.h"
#include "lockscreen/LockPreview.h"
#include "platform/files/Defaults.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/OverlayWindow.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "ui/IslandButton.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

// One counter for the whole process, handed out by reference, so the feed's callback can raise it
// and a test can set it back to 0 with an assignment.
int& reloads() {
    static int n = 0;
    return n;
}

// The overlay's feed with nothing in it but a count of agenda reloads.
void installCountingFeed() {
    // Only the reload callback is filled in and the other members keep their defaults. What the
    // overlay shows therefore does not depend on the machine the test runs on.
    LockFeed f;
    f.reloadAgenda = [] { ++reloads(); };
    LockFeed::install(f);
}

// Writes the three switches into the shared settings. They are read when a lock builds its
// windows, so a test calls this before LockScreen::locked().
void settings(bool pill, bool island, bool widgets) {
    auto& d = Defaults::shared();
    d.set("lockScreen.showPill", pill);
    d.set("lockScreen.island", island);
    d.set("lockScreen.widgets", widgets);
}

QRect screenFrame() { return QGuiApplication::primaryScreen()->geometry(); }

// Keeps the order of the list, so comparing the names also checks that the pill comes before the
// band.
QStringList names(const QList<QWidget*>& windows) {
    QStringList out;
    for (QWidget* w : windows) out << w->objectName();
    return out;
}

// Every lock test starts from the same state: registered defaults, a counter at 0, a 200 × 32
// notch and no stored vertical position. The settings, the feed and the notch are process-wide,
// which is why they are set again for each test.
struct LockOverlay : ::testing::Test {
    void SetUp() override {
        registerSettingDefaults();
        installCountingFeed();
        reloads() = 0;
        NotchModel::shared().setNotch(QSizeF(200, 32));
        // With the stored value removed the position falls back to 35, the number the tests below
        // pass to bandPixels.
        Defaults::shared().remove("lockScreen.vPos");
    }
    void TearDown() override {
        // The overlay goes first and its queued deletions are run while the counting feed is still
        // installed; only then is the feed replaced by an empty one.
        LockScreen::unlocked();
        settleQueued();
        LockFeed::install({});
    }
};

} // namespace

// Pins the arithmetic of the band and the pill. The band's top runs from 42 % of the screen's
// height at position 0 to 72 % less the band's 150 at position 100, linearly between. For 900 that
// is 378 to 498, a span of 120; for 1080 it is 453.6 to 627.6, a span of 174. The second screen
// starts at (1440, 100), so an answer that forgot the screen's own offset would fail.
TEST(LockScreenPlaces, TheBandFollowsTheVerticalPosition) {
    const struct {
        QRectF screen;
        double vPos;
        double top; // below the screen's top
    } cases[] = {
        {{0, 0, 1440, 900}, 35, 420}, // 378 + 0.35 × 120
        {{0, 0, 1440, 900}, 0, 378},
        {{0, 0, 1440, 900}, 100, 498}, // 72 % less 150
        {{1440, 100, 1920, 1080}, 35, 453.6 + 0.35 * 174},
    };
    for (const auto& c : cases) {
        const QRectF band = LockScreen::band(c.screen, c.vPos);
        // The top is a product of fractions and gets a tolerance, while height, left and width
        // come through unchanged and are compared exactly.
        EXPECT_NEAR(band.top() - c.screen.top(), c.top, 1e-9) << c.vPos;
        EXPECT_EQ(band.height(), 150);
        EXPECT_EQ(band.left(), c.screen.left());
        EXPECT_EQ(band.width(), c.screen.width());
        // In whole pixels a fractional top (453.6 + 60.9) still leaves the band 150 rows high.
        const QRect pixels = LockScreen::bandPixels(c.screen, c.vPos);
        EXPECT_EQ(pixels.height(), 150) << c.vPos;
        // Rounding outwards would not do here: a band from 614.5 to 764.5 would cover rows 614 to
        // 765, which is 151. The top is rounded by itself and the height stays fixed.
        EXPECT_EQ(pixels.top(), int(std::lround(band.top()))) << c.vPos;
        EXPECT_EQ(pixels.width(), int(c.screen.width()));
    }
    // The pill is the notch plus 96, centred at the top of the screen: 200 + 96 = 296, half of it
    // 148, left of the centre at 720. The second case gives 190 + 96 = 286 around the centre 1440
    // + 960 = 2400, starting at the screen's own top of 100.
    const QRectF pill = LockScreen::pill({0, 0, 1440, 900}, {200, 32});
    EXPECT_EQ(pill, QRectF(720 - 148, 0, 296, 32));
    EXPECT_EQ(LockScreen::pill({1440, 100, 1920, 1080}, {190, 24}), QRectF(2400 - 143, 100, 286, 24));
}

// A finite number is clamped to 0…100, so 150 reads as 100 and -3 as 0. Anything that is not a
// finite number reads as 35: infinity is not clamped to 100, and text counts when it parses to a
// finite number, as "12.5" does.
TEST(LockScreenPlaces, AStoredVerticalPositionIsKeptInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        QVariant stored;
        double read;
    } cases[] = {
        {QVariant(), 35},
        {50.5, 50.5},
        {0, 0},
        {100, 100},
        {150, 100},
        {-3, 0},
        {std::nan(""), 35},
        {inf, 35},
        {-inf, 35},
        {QString("nan"), 35},
        {QString("inf"), 35},
        {QString("12.5"), 12.5},
        {QString("high"), 35},
    };
    for (const auto& c : cases) EXPECT_EQ(LockScreen::vPos(c.stored), c.read) << c.stored.toString().toStdString();
    // Read through the settings, as the band is placed.
    registerSettingDefaults();
    // The overload without an argument reads the stored setting itself, and both rules must hold
    // on that path too: the text "inf" gives 35, and 400 is clamped to 100.
    Defaults::shared().set("lockScreen.vPos", QString("inf"));
    EXPECT_EQ(LockScreen::vPos(), 35);
    Defaults::shared().set("lockScreen.vPos", 400);
    EXPECT_EQ(LockScreen::vPos(), 100);
}

// Both identifiers are plain zeros on this platform, so a caller can take 0 as "there is no such
// space".
TEST(LockScreenSpace, ThereAreNoWindowServerSpaces) {
    EXPECT_EQ(LockSpace::cid(), 0);
    EXPECT_EQ(LockSpace::space(), 0u);
}

// Follows one overlay through its life: built by a lock, replaced by a second lock, removed by an
// unlock. The list has the pill at index 0 and the band at index 1, and the checks below rely on
// that order.
TEST_F(LockOverlay, ALockBuildsThePillAndTheBandAndUnlockRemovesThem) {
    settings(true, true, true);
    LockScreen::locked();
    const QList<QWidget*> first = LockScreen::windows();
    ASSERT_EQ(names(first), QStringList({"LockPillWindow", "LockBandWindow"}));
    EXPECT_EQ(first[0]->geometry(), LockScreen::pill(screenFrame(), {200, 32}).toAlignedRect());
    // The exact width needs a screen of even width. On one 801 wide the pill would start at 252.5,
    // and toAlignedRect would widen it to 297.
    EXPECT_EQ(first[0]->size(), QSize(296, 32));
    EXPECT_EQ(first[1]->geometry(), LockScreen::bandPixels(screenFrame(), 35));
    EXPECT_EQ(first[1]->height(), 150);
    EXPECT_TRUE(first[0]->isVisible() && first[1]->isVisible());
    // Bypassing the window manager keeps it from moving, framing or stacking the pill; the same is
    // checked on the real X window in DISABLED_InsideX.
    EXPECT_TRUE(first[0]->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
    EXPECT_TRUE(first[1]->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_NE(qobject_cast<LockCards*>(first[1]), nullptr);
    EXPECT_EQ(reloads(), 1);

    // A second lock rebuilds both.
    QPointer<QWidget> oldPill = first[0], oldBand = first[1];
    LockScreen::locked();
    // Two windows and not four: a lock that comes without an unlock in between replaces the
    // overlay. The release is checked after settleQueued, so a deletion left to the event loop has
    // been carried out by then.
    ASSERT_EQ(LockScreen::windows().size(), 2);
    ASSERT_TRUE(settleQueued());
    EXPECT_TRUE(oldPill.isNull() && oldBand.isNull()) << "the earlier overlay is released";
    EXPECT_EQ(reloads(), 2);

    QPointer<QWidget> pill = LockScreen::windows()[0];
    LockScreen::unlocked();
    EXPECT_TRUE(LockScreen::windows().isEmpty());
    ASSERT_TRUE(settleQueued());
    EXPECT_TRUE(pill.isNull());
    LockScreen::unlocked(); // with nothing up, nothing happens
    EXPECT_TRUE(LockScreen::windows().isEmpty());
}

// The pill needs both its own switch and the island's, as the first two cases show, while the band
// follows the widgets switch alone. With neither wanted the list is empty, yet the lock still
// reloads the agenda once.
TEST_F(LockOverlay, TheSwitchesChooseTheWindowsAndTheAgendaReloadsAnyway) {
    const struct {
        bool pill, island, widgets;
        QStringList windows;
    } cases[] = {
        {true, false, true, {"LockBandWindow"}},
        {false, true, true, {"LockBandWindow"}},
        {true, true, false, {"LockPillWindow"}},
        {false, true, false, {}},
    };
    for (const auto& c : cases) {
        settings(c.pill, c.island, c.widgets);
        // Compared against the count before, because the counter runs on through the cases. No
        // unlock stands between them either, so each lock also has to clear what the previous case
        // built.
        const int before = reloads();
        LockScreen::locked();
        EXPECT_EQ(names(LockScreen::windows()), c.windows);
        EXPECT_EQ(reloads(), before + 1);
    }
}

// The position is read at each lock: 100 is used by the first, and the unusable "nan" makes the
// next one fall back to 35. The pill is switched off, so the band is the window at index 0.
TEST_F(LockOverlay, TheBandStandsAtTheStoredPosition) {
    settings(false, true, true);
    Defaults::shared().set("lockScreen.vPos", 100);
    LockScreen::locked();
    ASSERT_EQ(LockScreen::windows().size(), 1);
    EXPECT_EQ(LockScreen::windows()[0]->geometry(), LockScreen::bandPixels(screenFrame(), 100));
    Defaults::shared().set("lockScreen.vPos", QString("nan"));
    LockScreen::locked();
    EXPECT_EQ(LockScreen::windows()[0]->geometry(), LockScreen::bandPixels(screenFrame(), 35));
}

// Opening a second preview replaces the first, and closing takes effect in two steps: preview() is
// null at once, while the widget itself is gone after the queued work has run.
TEST_F(LockOverlay, OnePreviewAtATimeAndCloseClosesIt) {
    LockScreen::showPreview();
    QPointer<QWidget> first = LockScreen::preview();
    ASSERT_TRUE(first);
    LockScreen::showPreview();
    QPointer<QWidget> second = LockScreen::preview();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    ASSERT_TRUE(settleQueued());
    EXPECT_TRUE(first.isNull());
    // Counts the visible windows Qt knows of instead of asking preview(), which can name one
    // window only and would not reveal a leftover one.
    const QWidgetList tops = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(tops.begin(), tops.end(),
                            [](QWidget* w) { return w->isVisible() && w->objectName() == "LockPreview"; }),
              1);

    auto* preview = qobject_cast<LockPreview*>(second.data());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->geometry(), screenFrame());
    EXPECT_FALSE(preview->dateText().isEmpty());
    EXPECT_FALSE(preview->timeText().isEmpty());
    // band() answers in desktop coordinates, but the cards are placed inside the preview. The
    // screen's top is therefore taken off and the left edge is 0.
    const QRectF band = LockScreen::band(screenFrame(), 35);
    EXPECT_EQ(preview->cards()->geometry(),
              QRect(0, int(std::lround(band.top() - screenFrame().top())), screenFrame().width(), 150));
    EXPECT_EQ(preview->closeButton()->text(), "Close");
    EXPECT_EQ(preview->closeButton()->pos(), QPoint(30, 30));
    preview->closeButton()->click();
    EXPECT_EQ(LockScreen::preview(), nullptr);
    ASSERT_TRUE(settleQueued());
    EXPECT_TRUE(second.isNull());

    // Escape closes it too.
    LockScreen::showPreview();
    ASSERT_TRUE(LockScreen::preview());
    QTest::keyClick(LockScreen::preview(), Qt::Key_Escape);
    EXPECT_EQ(LockScreen::preview(), nullptr);
}

// On a private X server, with a stand-in logind on a private bus announcing the lock.
TEST(LockOverlayX11, LockingThroughLogindBuildsOverrideRedirectWindows) {
    // The DISABLED_ prefix keeps the real test out of an ordinary run, where there is no private X
    // server. This one passes its full name on, so the two names must be changed together.
    LUMBRA_RUN_IN_X11_CHILD("LockOverlayX11.DISABLED_InsideX");
}

// Covers what the offscreen tests cannot: the lock travels from logind over D-Bus through
// ScreenLock to LockScreen, and the resulting windows are then measured by asking the X server.
// Where the bus or python3-dbusmock is not available, it prints a LUMBRA-SKIP line and returns
// without a failure.
TEST(LockOverlayX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf")) {
        std::printf("LUMBRA-SKIP: no private bus: %s\n", qPrintable(why));
        return;
    }
    QString python;
    // The system's python3 is tried before the one on the PATH, and each must be able to import
    // dbusmock. A python3 from a virtual environment, for example, may come first on the PATH
    // without having the module.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")})
        if (!p.isEmpty() && QFileInfo(p).isExecutable() && QProcess::execute(p, {"-c", "import dbusmock"}) == 0) {
            python = p;
            break;
        }
    if (python.isEmpty()) {
        std::printf("LUMBRA-SKIP: python3-dbusmock is not installed\n");
        return;
    }
    QDBusConnection conn = QDBusConnection::connectToBus(bus.address(), "lock-overlay-test");
    ASSERT_TRUE(conn.isConnected());
    QProcess logind;
    logind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    logind.start(python, {"-m", "dbusmock", "--session", "--template", "logind"});
    ASSERT_TRUE(logind.waitForStarted(5000));
    const QString kLogind = "org.freedesktop.login1";
    // A started process has not yet claimed its name on the bus, so the test waits for the name
    // before it sends the first call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kLogind).value(); }, 10000));
    // Blocks for up to 5 s and reports an error reply as a test failure, so a refused call shows
    // up here and not later as a window that does not appear.
    const auto call = [&](const QString& path, const QString& iface, const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kLogind, path, iface, method);
        m.setArguments(args);
        const QDBusMessage reply = conn.call(m, QDBus::Block, 5000);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    };
    // D-Bus arguments carry their types, so the user id goes out as an unsigned integer and the
    // last argument as a boolean.
    call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "AddSession",
         {"c1", "seat0", uint(getuid()), "tester", true});
    // The locked hint is the session property in which a screen locker tells logind that the
    // screen is locked. Flipping it stands in for a real locker.
    const auto hint = [&](bool on) {
        call("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "SetLockedHint", {on});
    };

    registerSettingDefaults();
    installCountingFeed();
    // Works on a copy of the installed feed, so the reload counter stays in place while a battery
    // reading is added. That reading is what gives the band its single card.
    LockFeed feed = LockFeed::installed();
    feed.read = [] {
        LockFeed::Reading r;
        r.battery = {true, 80, false, "battery.75percent"};
        return r;
    };
    LockFeed::install(feed);
    reloads() = 0;
    NotchModel::shared().setNotch(QSizeF(200, 32));
    settings(true, true, true);
    {
        // Both buses are the private connection and the session is the "c1" added above. The
        // enclosing block ends this object before logind is stopped and the connection is closed.
        ScreenLock lock(ScreenLock::Buses{conn, conn, "c1"});
        bool ready = false;
        QObject::connect(&lock, &ScreenLock::ready, [&] { ready = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, 10000));
        // Takes the lock to follow and a function that tells the present hint. The hint is still
        // off, so following alone must not build an overlay.
        LockScreen::follow(lock, [&lock] { return lock.lockedHint(); });
        EXPECT_TRUE(LockScreen::windows().isEmpty()) << "not locked at the start";

        hint(true);
        ASSERT_TRUE(QTest::qWaitFor([] { return LockScreen::windows().size() == 2; }, 10000));
        const QRect screen = screenFrame();
        X11Probe probe;
        ASSERT_TRUE(probe.ok());
        const QList<QWidget*> windows = LockScreen::windows();
        const QRect pill = LockScreen::pill(screen, {200, 32}).toAlignedRect();
        const QRect band = LockScreen::bandPixels(screen, 35);
        for (QWidget* w : windows) {
            EXPECT_TRUE(OverlayWindow::overrideRedirect(w->winId())) << w->objectName().toStdString();
            // Mapping a window is asynchronous in X11, so its geometry is read once the server
            // reports it viewable.
            ASSERT_TRUE(QTest::qWaitFor([&] { return probe.viewable(uint32_t(w->winId())); }, 5000));
        }
        EXPECT_EQ(probe.rootGeometry(uint32_t(windows[0]->winId())), pill);
        EXPECT_EQ(probe.rootGeometry(uint32_t(windows[1]->winId())), band);
        EXPECT_EQ(reloads(), 1);
        // No compositor here: the band is cut to its one battery circle, centred.
        const QList<QRect> shape = X11::boundingShape(windows[1]->winId());
        // A shaped window is a list of rectangles, with a circle cut into many strips. Their union
        // is the box around the circle: 72 across, centred in the band and at row 75, half of its
        // 150. The tolerance of 1 takes up whole-pixel rounding.
        QRect cut;
        for (const QRect& r : shape) cut |= r;
        EXPECT_NEAR(cut.width(), 72, 1);
        EXPECT_NEAR(cut.height(), 72, 1);
        EXPECT_NEAR(cut.center().x(), band.width() / 2, 1);
        EXPECT_NEAR(cut.center().y(), 75, 1);
        // Only the card takes clicks.
        QRect input;
        for (const QRect& r : X11::inputShape(windows[1]->winId())) input |= r;
        EXPECT_EQ(input, cut);

        // Unlocked, then locked again: a new overlay in the same places.
        hint(false);
        ASSERT_TRUE(QTest::qWaitFor([] { return LockScreen::windows().isEmpty(); }, 10000));
        hint(true);
        ASSERT_TRUE(QTest::qWaitFor([] { return LockScreen::windows().size() == 2; }, 10000));
        EXPECT_EQ(probe.rootGeometry(uint32_t(LockScreen::windows()[0]->winId())), pill);
        EXPECT_EQ(reloads(), 2);
        hint(false);
        ASSERT_TRUE(QTest::qWaitFor([] { return LockScreen::windows().isEmpty(); }, 10000));

        // Under a compositor the windows are made with an alpha channel, still cut to what they
        // draw and asking for no shadow of the compositor's.
        probe.becomeCompositor();
        // The windows take their visual when they are built, so the compositor has to be noticed
        // before the next lock.
        ASSERT_TRUE(QTest::qWaitFor([] { return Compositing::shared().active(); }, 5000));
        hint(true);
        ASSERT_TRUE(QTest::qWaitFor([] { return LockScreen::windows().size() == 2; }, 10000));
        for (QWidget* w : LockScreen::windows()) {
            // Depth 32 is 24 bits of colour plus 8 of alpha.
            EXPECT_EQ(probe.depth(uint32_t(w->winId())), 32) << w->objectName().toStdString();
            if (w->objectName() == "LockBandWindow") {
                QRect input;
                for (const QRect& r : X11::inputShape(w->winId())) input |= r;
                EXPECT_NEAR(input.width(), 72, 1) << "the clear band lets clicks through";
            }
            // Asks the server anew on each call, since the wait below repeats it until the shape
            // has arrived.
            const auto shape = [w] {
                QRegion r;
                for (const QRect& rect : X11::boundingShape(w->winId())) r += rect;
                return r;
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return probe.viewable(uint32_t(w->winId())); }, 5000));
            // The pill fills its window; the band is cut to its card.
            const bool band = w->objectName() == "LockBandWindow";
            // A window without a shape of its own reports its whole rectangle. For the band that
            // counts as "not cut yet"; for the pill, which fills its window, any shape that is not
            // empty will do.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !shape().isEmpty() && (!band || shape() != QRegion(QRect(QPoint(0, 0), w->size()))); },
                5000))
                << w->objectName().toStdString();
            if (band) EXPECT_NEAR(shape().boundingRect().width(), 74, 1) << "the circle, a pixel wider all round";
            // The value 0 in _COMPTON_SHADOW tells compton and its successor picom to draw no
            // shadow for this window.
            EXPECT_EQ(probe.cardinals(uint32_t(w->winId()), "_COMPTON_SHADOW", XCB_ATOM_CARDINAL), QList<uint32_t>{0})
                << w->objectName().toStdString();
        }
        hint(false);
        ASSERT_TRUE(QTest::qWaitFor([] { return LockScreen::windows().isEmpty(); }, 10000));
        probe.stopCompositor();

        // Both switches off: no window, but the agenda still reloads.
        settings(false, true, false);
        hint(true);
        // The fourth lock: two without a compositor, one under it and this one. With no window to
        // wait for, the reload is the sign that the lock has arrived.
        ASSERT_TRUE(QTest::qWaitFor([] { return reloads() == 4; }, 10000));
        EXPECT_TRUE(LockScreen::windows().isEmpty());
        hint(false);
    }
    LockScreen::unlocked();
    logind.terminate();
    if (!logind.waitForFinished(3000)) logind.kill();
    QDBusConnection::disconnectFromBus("lock-overlay-test");
}
