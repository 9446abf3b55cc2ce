// Pointer effects: which settings make overlays, the theme and idle rules, the halo, ripples,
// trail and spotlight on overlays driven by hand, the resting pointer, and on a real X server with
// a compositor one click-through overlay per screen.
#include "desktop/PointerFX.h"
#include "desktop/PointerOverlay.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/X11.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "ui/Look.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// The settings that the rig clears before each test and puts back after it. A test that sets a
// further key has to add it here, or the value leaks into later tests.
const QStringList kKeys{"pointer.enabled",   "pointer.ripples",     "pointer.halo",
                        "pointer.spotlight", "pointer.trail",       "pointer.theme",
                        "pointer.hideIdle",  "pointer.textActions", "battery.lowPowerMode"};

// The pointer settings of a test, put back as they were afterwards, with a manual clock and two
// overlays side by side (1000 × 800 each) in place of the screens.
class PointerFXRig : public ::testing::Test {
protected:
    // Clears the settings first, then puts the clock, the frames, the cursor control and the power
    // source in place before a test calls sync(), so the effects never start on the real screens
    // or in real time.
    void SetUp() override {
        for (const QString& k : kKeys) {
            // Only keys that are really stored are saved. One that rests on its default is later
            // removed again instead of being pinned to that value.
            if (Defaults::shared().hasStored(k)) m_saved[k] = Defaults::shared().object(k);
            Defaults::shared().remove(k);
        }
        Clock::install(&clock);
        clock.advance(100);
        // The second frame starts at x = 1000, so a global point (1500, 100) is (500, 100) in
        // overlay 1.
        fx().setOverlayFrames(QList<QRect>{{0, 0, 1000, 800}, {1000, 0, 1000, 800}});
        // The callback captures the fixture, so TearDown has to replace it before the fixture goes
        // away.
        fx().setCursorControl([this](bool hidden) { cursor << hidden; });
        // Low power is read from the settings at each call, so a test flips it with set(). The
        // function captures nothing and may outlive the fixture.
        fx().install({[] { return Defaults::shared().boolValue("battery.lowPowerMode"); }});
    }
    // Switches the effects off while the manual clock, the frames and the cursor control are still
    // installed, so the overlays and any hidden pointer are dealt with under the conditions they
    // were made in. Only then do the saved values return, without another sync, so the effects
    // stay off.
    void TearDown() override {
        for (const QString& k : kKeys) Defaults::shared().remove(k);
        Defaults::shared().set("pointer.enabled", false);
        fx().sync();
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) Defaults::shared().set(it.key(), it.value());
        // The explicit false written above must not remain when nothing was stored before, so the
        // key is removed and then set again only if it had a saved value.
        Defaults::shared().remove("pointer.enabled");
        if (m_saved.contains("pointer.enabled")) Defaults::shared().set("pointer.enabled", m_saved["pointer.enabled"]);
        fx().setOverlayFrames(std::nullopt);
        fx().setCursorControl({});
        // The clock is a member of the fixture, so it has to be uninstalled before it is
        // destroyed.
        Clock::install(nullptr);
    }
    static PointerFX& fx() { return PointerFX::shared(); }
    static void set(const QString& key, const QVariant& v) { Defaults::shared().set(key, v); }
    // Looked up anew at each call, as a sync() can drop the overlays. QList::value gives null for
    // a missing index, so a test should know that the overlay exists before using it.
    PointerOverlay* overlay(int i) { return fx().overlayItems().value(i); }

    ManualClock clock;
    QList<bool> cursor; // every hide (true) and show (false) the effects asked for

private:
    QVariantMap m_saved;
};

} // namespace

// Checks the rules as plain functions of their arguments, without the rig, overlays or a clock.
TEST(PointerFXRules, OverlaysAreNeededOnlyForAnEffectThatIsOnOrTheTextActions) {
    using W = PointerFX::Wants;
    // The values of W stand in this order: master switch, ripples, halo, spotlight, text actions,
    // trail. The text actions row also has the master switch on.
    const struct {
        const char* name;
        W wants;
        bool needed;
    } cases[] = {
        {"everything off", W{}, false},
        {"ripples without the master switch", W{false, true, true, true, false, "Off"}, false},
        {"the master switch alone", W{true, false, false, false, false, "Off"}, false},
        {"ripples", W{true, true, false, false, false, "Off"}, true},
        {"halo", W{true, false, true, false, false, "Off"}, true},
        {"spotlight", W{true, false, false, true, false, "Off"}, true},
        {"a trail", W{true, false, false, false, false, "Comet"}, true},
        {"text actions alone", W{true, false, false, false, true, "Off"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointerFX::needsOverlays(c.wants), c.needed);
    }
    // The master switch overrides a stored trail, and a missing choice counts as "Off".
    EXPECT_EQ(PointerFX::trail(false, QString("Comet")), "Off");
    EXPECT_EQ(PointerFX::trail(true, std::nullopt), "Off");
    EXPECT_EQ(PointerFX::trail(true, QString("Sparkles")), "Sparkles");
}

TEST(PointerFXRules, ThemesIdleDelaysSpotlightKeysAndTheStar) {
    // The last four rows all end in the accent colour: two names that ask for it, one unknown name
    // and no name.
    const struct {
        std::optional<QString> theme;
        QColor color;
    } themes[] = {
        {QString("Snow"), Qt::white},
        {QString("Amber"), Look::named(NamedColor::Orange)},
        {QString("Frost"), Look::named(NamedColor::Cyan)},
        {QString("Neon"), Look::named(NamedColor::Green)},
        {QString("Candy"), Look::named(NamedColor::Pink)},
        {QString("Aurora"), Look::named(NamedColor::Teal)},
        {QString("Sunset"), QColor::fromRgbF(1, 0.45f, 0.35f)},
        {QString("Retro"), Look::named(NamedColor::Yellow)},
        {QString("System"), Look::accent()},
        {QString("Accent"), Look::accent()},
        {QString("Plaid"), Look::accent()},
        {std::nullopt, Look::accent()},
    };
    for (const auto& t : themes) {
        SCOPED_TRACE(t.theme.value_or("none").toStdString());
        EXPECT_EQ(PointerFX::color(t.theme), t.color);
    }

    EXPECT_EQ(PointerFX::idleDelay("3 Seconds"), 3);
    EXPECT_EQ(PointerFX::idleDelay("5 Seconds"), 5);
    EXPECT_EQ(PointerFX::idleDelay("10 Seconds"), 10);
    // A text that is not one of the choices falls back to the longest delay, 10 s.
    EXPECT_EQ(PointerFX::idleDelay("2 Minutes"), 10);

    using namespace KeyCodes;
    EXPECT_TRUE(PointerFX::spotKeys(Control | Option));
    // The match is exact: a third key spoils the pair, just as a missing one does.
    EXPECT_FALSE(PointerFX::spotKeys(Control | Option | Shift));
    EXPECT_FALSE(PointerFX::spotKeys(Control));
    EXPECT_FALSE(PointerFX::spotKeys(Option | Command));

    const QPolygonF star = PointerFX::star(3);
    ASSERT_EQ(star.size(), 9) << "eight vertices, closed";
    // For a size of 3 the points lie 6 out on the axes (2 × 3) and 1.8 out on the diagonals (0.6 ×
    // 3). A diagonal point's coordinates are 1.8 × √½, about 1.27 each.
    const QPointF expected[] = {
        {6, 0},  {1.8 * M_SQRT1_2, 1.8 * M_SQRT1_2},   {0, 6},  {-1.8 * M_SQRT1_2, 1.8 * M_SQRT1_2},
        {-6, 0}, {-1.8 * M_SQRT1_2, -1.8 * M_SQRT1_2}, {0, -6}, {1.8 * M_SQRT1_2, -1.8 * M_SQRT1_2}};
    // Covers the eight distinct vertices; the ninth only closes the outline and is compared with
    // the first below.
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(star[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(star[i].y(), expected[i].y(), 1e-9) << i;
    }
    EXPECT_EQ(star.last(), star.first());
}

// Takes the effects through off, on and off again. The effect settings stay set all along, so each
// change comes from the master switch alone.
TEST_F(PointerFXRig, TheMasterSwitchDecidesWhetherAnythingRuns) {
    set("pointer.ripples", true);
    set("pointer.halo", true);
    set("pointer.textActions", true);
    set("pointer.hideIdle", "3 Seconds");
    fx().sync();
    EXPECT_TRUE(fx().overlayItems().isEmpty()) << "off until the master switch is set";
    EXPECT_FALSE(fx().monitor());
    EXPECT_FALSE(fx().idleTimerRunning());

    set("pointer.enabled", true);
    fx().sync();
    ASSERT_EQ(fx().overlayItems().size(), 2);
    EXPECT_TRUE(fx().monitor());
    EXPECT_TRUE(fx().idleTimerRunning());
    EXPECT_TRUE(overlay(0)->hasHalo());

    clock.advance(3.5);
    // Called by hand, so the result depends on the manual clock and not on when the idle timer
    // next fires.
    fx().checkIdle();
    EXPECT_TRUE(fx().cursorHidden());

    set("pointer.enabled", false);
    fx().sync();
    EXPECT_TRUE(fx().overlayItems().isEmpty()) << "existing overlays go";
    EXPECT_FALSE(fx().monitor());
    EXPECT_FALSE(fx().idleTimerRunning());
    EXPECT_FALSE(fx().cursorHidden()) << "the pointer shows again when the effects go off";
    // Exactly one hide and one show reached the cursor control, so neither the sync nor the idle
    // check repeated a request.
    EXPECT_EQ(cursor, (QList<bool>{true, false}));
}

TEST_F(PointerFXRig, TheHaloFollowsThePointerAcrossScreensAndSqueezesWhilePressed) {
    set("pointer.enabled", true);
    set("pointer.halo", true);
    set("pointer.theme", "Snow");
    fx().sync();
    fx().move({300, 200});
    ASSERT_TRUE(overlay(0)->haloAt());
    EXPECT_EQ(*overlay(0)->haloAt(), QPointF(300, 200));

    fx().move({1500, 100});
    EXPECT_FALSE(overlay(0)->hasHalo()) << "it moved to the other screen";
    ASSERT_TRUE(overlay(1)->haloAt());
    // 1500 less the second frame's left edge of 1000 gives 500.
    EXPECT_EQ(*overlay(1)->haloAt(), QPointF(500, 100)) << "in that overlay's own coordinates";

    fx().press(Qt::LeftButton, {1500, 100});
    // 0.06 s into the squeeze the scale is still on its way from 1 to 0.75; at 0.16 s it has
    // arrived. This shows an animation and not a jump.
    clock.advance(0.06);
    EXPECT_GT(overlay(1)->haloScale(), 0.75);
    EXPECT_LT(overlay(1)->haloScale(), 1);
    clock.advance(0.1);
    EXPECT_DOUBLE_EQ(overlay(1)->haloScale(), 0.75);
    fx().release(Qt::LeftButton, {1500, 100});
    // The release grows the halo back, which is finished within 0.2 s.
    clock.advance(0.2);
    EXPECT_DOUBLE_EQ(overlay(1)->haloScale(), 1);

    // An existing halo keeps its colour; the next ripple takes the new theme at once.
    set("pointer.theme", "Amber");
    set("pointer.ripples", true);
    fx().sync();
    QImage img(1000, 800, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter p(&img);
        overlay(1)->paintItems(p, QRegion(0, 0, 1000, 800));
    }
    const QColor ring = img.pixelColor(500 + 22, 100);
    EXPECT_GT(ring.alpha(), 150) << "the ring is drawn 22 from its centre";
    // White has equal red and blue while the orange of Amber does not, so this comparison tells
    // the colours apart even though the ring is partly transparent.
    EXPECT_EQ(ring.red(), ring.blue()) << "still white, not amber";
    // 40 from the centre lies beyond the ring. Ripples are on by now, but nothing has been pressed
    // since, so the pixel must be clear.
    EXPECT_EQ(img.pixelColor(500 + 40, 100).alpha(), 0);

    set("pointer.halo", false);
    fx().sync();
    EXPECT_FALSE(overlay(1)->hasHalo());
}

TEST_F(PointerFXRig, ARightClickRipplesTwiceALeftClickOnceAndRipplesGoAway) {
    set("pointer.enabled", true);
    set("pointer.ripples", true);
    fx().sync();
    fx().move({1200, 300});
    fx().press(Qt::RightButton, {1200, 300});
    // Both rings count from the press, although the second one starts to show later.
    EXPECT_EQ(overlay(1)->ripples(), 2);
    EXPECT_EQ(overlay(0)->ripples(), 0);
    fx().press(Qt::LeftButton, {100, 100});
    EXPECT_EQ(overlay(0)->ripples(), 1);

    // The second ring of the right click starts 0.12 s after the first.
    clock.advance(0.05);
    QImage img(1000, 800, QImage::Format_ARGB32_Premultiplied);
    // Draws overlay 1 afresh and counts the lit pixels on the row through the click, at (200, 300)
    // in its own coordinates, whose distance from the centre is within 8 of the given radius.
    const auto litNear = [&](double radius) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        overlay(1)->paintItems(p, QRegion(0, 0, 1000, 800));
        p.end();
        int lit = 0;
        for (int dx = -60; dx <= 60; ++dx)
            if (img.pixelColor(200 + dx, 300).alpha() > 0 && std::abs(std::abs(dx) - radius) < 8) ++lit;
        return lit;
    };
    // The expected radius is 5.4 + 6.84 = 12.24, so lit pixels from 5 to 20 away on either side
    // count. The wide band leaves room for the ring's width and the easing.
    EXPECT_GT(litNear(18 * 0.3 + 18 * 1.9 * 0.2), 0) << "the first ring grows";
    clock.advance(0.65);
    // Expired items leave the list in prune(), which is called here so that the check need not
    // wait for a repaint.
    fx().overlayItems()[0]->prune();
    fx().overlayItems()[1]->prune();
    EXPECT_EQ(overlay(1)->ripples(), 0) << "removed 0.7 s after they came";
    EXPECT_EQ(overlay(0)->ripples(), 0);

    set("pointer.ripples", false);
    // No sync() follows the change, so the press itself must look at the setting.
    fx().press(Qt::LeftButton, {100, 100});
    EXPECT_EQ(overlay(0)->ripples(), 0);
}

TEST_F(PointerFXRig, TheTrailMakesAtMostOneElementEvery12MsAndRestsInLowPowerMode) {
    set("pointer.enabled", true);
    set("pointer.trail", "Comet");
    fx().sync();
    // Moves every 5 ms for 120 ms.
    for (int i = 0; i < 24; ++i) {
        // A move makes an element if more than 12 ms have passed since the last one. At 5 ms steps
        // that is every third move, 15 ms apart, so the 24 moves make 8.
        clock.advance(0.005);
        fx().move({100.0 + i, 100});
    }
    const int made = overlay(0)->dots();
    EXPECT_GE(made, 8);
    // 120 ms divided by 12 ms gives the upper bound of 10.
    EXPECT_LE(made, 10) << "one element per more than 12 ms";
    // 0.4 s is longer than a comet element's life, so even the newest one has expired.
    clock.advance(0.4);
    overlay(0)->prune();
    EXPECT_EQ(overlay(0)->dots(), 0) << "a comet element lives 0.35 s";

    set("battery.lowPowerMode", true);
    // These moves are 20 ms apart, far enough for each to make an element, so the empty trail is
    // due to low power mode. It takes effect without a sync().
    for (int i = 0; i < 10; ++i) {
        clock.advance(0.02);
        fx().move({200.0 + i, 100});
    }
    EXPECT_EQ(overlay(0)->dots(), 0);

    set("battery.lowPowerMode", false);
    set("pointer.trail", "Sparkles");
    // Gets past the 12 ms gap, so the limit cannot be what holds the first sparkle back.
    clock.advance(0.02);
    fx().move({300, 300});
    EXPECT_EQ(overlay(0)->dots(), 1);
    // 0.5 s lies between the two lifetimes: a comet element would be gone, a sparkle is not.
    clock.advance(0.5);
    overlay(0)->prune();
    EXPECT_EQ(overlay(0)->dots(), 1) << "sparkles live 0.6 s";
}

TEST_F(PointerFXRig, TheSpotlightDimsEveryScreenAndCutsAHoleOnlyUnderThePointer) {
    set("pointer.enabled", true);
    set("pointer.spotlight", true);
    fx().sync();
    // The pointer's place has to be known before the keys go down, since the hole is cut where the
    // last move left it.
    fx().move({1400, 400});
    using namespace KeyCodes;
    fx().modifiersChanged(Control);
    EXPECT_FALSE(overlay(0)->dimmed());
    fx().modifiersChanged(Control | Option);
    EXPECT_TRUE(overlay(0)->dimmed());
    EXPECT_TRUE(overlay(1)->dimmed());
    EXPECT_FALSE(overlay(0)->hole()) << "the other screen stays wholly dimmed";
    ASSERT_TRUE(overlay(1)->hole());
    EXPECT_EQ(*overlay(1)->hole(), QPointF(400, 400));

    QImage img(1000, 800, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        overlay(1)->paintItems(p, QRegion(0, 0, 1000, 800));
    }
    // 260 across means a radius of 130. The samples at 120 and 140 lie on either side of the edge
    // and keep clear of its smoothing.
    EXPECT_EQ(img.pixelColor(400 + 120, 400).alpha(), 0) << "inside the hole 260 across";
    // 0.65 × 255 = 165.75, which rounds to 166; one step either way is allowed.
    EXPECT_NEAR(img.pixelColor(400 + 140, 400).alpha(), 166, 1) << "65 % black outside it";

    // The keys are still held, so a move alone has to carry the hole to the other overlay.
    fx().move({200, 200});
    EXPECT_FALSE(overlay(1)->hole());
    ASSERT_TRUE(overlay(0)->hole());

    fx().modifiersChanged(Control | Option | Shift);
    EXPECT_FALSE(overlay(0)->dimmed()) << "a third key ends it";
    EXPECT_FALSE(overlay(1)->dimmed());
}

TEST_F(PointerFXRig, TheRestingPointerHidesAfterItsDelayAndShowsOnAnyEvent) {
    set("pointer.enabled", true);
    // "Forever" is not a known choice and so takes the fallback of 10 s.
    const struct {
        const char* setting;
        double delay;
    } cases[] = {{"3 Seconds", 3}, {"5 Seconds", 5}, {"10 Seconds", 10}, {"Forever", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        set("pointer.hideIdle", c.setting);
        fx().sync();
        // A move restarts the idle time, so each case counts from here and not from what the case
        // before left behind.
        fx().move({10, 10});
        clock.advance(c.delay - 0.1);
        fx().checkIdle();
        EXPECT_FALSE(fx().cursorHidden());
        clock.advance(0.1);
        // The clock now stands at the full delay, and reaching it is enough to hide the pointer.
        fx().checkIdle();
        EXPECT_TRUE(fx().cursorHidden());
        fx().move({11, 10});
        EXPECT_FALSE(fx().cursorHidden()) << "a move shows it";
        clock.advance(c.delay);
        fx().checkIdle();
        EXPECT_TRUE(fx().cursorHidden());
        fx().modifiersChanged(KeyCodes::Shift);
        EXPECT_FALSE(fx().cursorHidden()) << "a key shows it";
        clock.advance(c.delay);
        fx().checkIdle();
        fx().press(Qt::LeftButton, {11, 10});
        EXPECT_FALSE(fx().cursorHidden()) << "a press shows it";
    }
    // 20 s is beyond the longest delay, so the pointer is hidden when the setting is turned off.
    clock.advance(20);
    fx().checkIdle();
    ASSERT_TRUE(fx().cursorHidden());
    set("pointer.hideIdle", "Off");
    fx().sync();
    EXPECT_FALSE(fx().cursorHidden()) << "turning it off shows the pointer at once";
    EXPECT_FALSE(fx().idleTimerRunning());
    // Hides and shows alternate: the server counts them.
    for (int i = 1; i < cursor.size(); ++i) EXPECT_NE(cursor[i], cursor[i - 1]) << i;
}

TEST(PointerOverlayPaint, AHaloMoveMarksOnlyWhereItWasAndWhereItGoes) {
    PointerOverlay o(QSize(1920, 1080));
    o.setHalo({100, 100}, Qt::white);
    // Placing the halo marks an area of its own; clearing that leaves just what the move adds.
    o.clearPending();
    o.moveHalo({110, 104});
    const QRect r = o.pending().boundingRect();
    // The ring is 44 across and moves by 10, which makes 54; the limit of 60 leaves a few pixels
    // for the line's width. Marking the whole overlay would fail at once.
    EXPECT_LE(r.width(), 60);
    EXPECT_LE(r.height(), 60);
    EXPECT_TRUE(r.contains(QPoint(100 - 22, 100)) && r.contains(QPoint(110 + 22, 104)));
    o.clearPending();
    o.setDimmed(true);
    EXPECT_EQ(o.pending().boundingRect(), QRect(0, 0, 1920, 1080)) << "dimming changes everything";
}

// On a real X server: with a compositor one overlay per screen, not one without, and a click at an
// effect still reaching the window beneath.
TEST(PeerPointerFXX11, OverlaysOnlyWithACompositorAndClicksPassThrough) {
    // GoogleTest passes over names that begin with DISABLED_ in an ordinary run, so the body below
    // runs when this test asks for it in a child process.
    LUMBRA_RUN_IN_X11_CHILD("PeerPointerFXX11.DISABLED_InsideX");
}

TEST(PeerPointerFXX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    for (const char* k : {"pointer.enabled", "pointer.ripples", "pointer.halo"}) Defaults::shared().set(k, true);
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    probe.create(QRect(100, 100, 400, 300));

    // The answer is shared and kept, so it is read again before the test relies on there being no
    // compositor.
    Compositing::shared().refresh();
    ASSERT_FALSE(Compositing::shared().active()) << "no compositor runs yet";
    PointerFX::shared().sync();
    EXPECT_TRUE(PointerFX::shared().overlays().isEmpty()) << "an overlay would paint the screen black";
    // The pointer is still watched without overlays, so the effects are on and only the drawing is
    // held back.
    EXPECT_TRUE(PointerFX::shared().monitor());

    QProcess compositor;
    // With xcompmgr the result can be read from the screen. Otherwise the probe takes the
    // compositor's role, and the pixel check further down is left out.
    const bool real = !QStandardPaths::findExecutable("xcompmgr").isEmpty();
    if (real) {
        compositor.start("xcompmgr", {});
        ASSERT_TRUE(compositor.waitForStarted(3000));
    } else {
        probe.becomeCompositor();
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return Compositing::shared().active(); }, 8000));
    // No sync() is called here: the overlays have to appear by themselves once compositing becomes
    // active.
    ASSERT_TRUE(QTest::qWaitFor([] { return !PointerFX::shared().overlays().isEmpty(); }, 3000));
    const QList<QWindow*> overlays = PointerFX::shared().overlays();
    EXPECT_EQ(overlays.size(), QGuiApplication::screens().size());
    QWindow* w = overlays.first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->geometry(), QGuiApplication::primaryScreen()->geometry());
    // With an empty input shape the X server hands pointer events to the window below.
    EXPECT_TRUE(X11::inputShape(w->winId()).isEmpty()) << "the overlay takes no input at all";
    // Depth 32 carries an alpha channel, which the compositor needs to blend the overlay with what
    // lies beneath.
    EXPECT_EQ(probe.depth(xcb_window_t(w->winId())), 32);

    // A press where the halo and a ripple are drawn reaches the window beneath.
    xcb_connection_t* hand = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(hand)).data->root;
    xcb_test_fake_input(hand, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, 300, 250, 0);
    xcb_flush(hand);
    // A faked button press acts wherever the pointer is, so the test first waits until the motion
    // has arrived.
    ASSERT_TRUE(QTest::qWaitFor([] { return QCursor::pos() == QPoint(300, 250); }, 3000));
    xcb_test_fake_input(hand, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(hand, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(hand);
    // (300, 250) lies inside the probe's window, which spans 100 to 500 by 100 to 400.
    EXPECT_EQ(probe.presses(3000), 1) << "the click went through";
    xcb_disconnect(hand);

    // ⌃⌥ held on the keyboard turns the spotlight on through the session's key listener.
    Defaults::shared().set("pointer.spotlight", true);
    PointerFX::shared().sync();
    xcb_connection_t* keys = xcb_connect(nullptr, nullptr);
    // Flushes each key at once; otherwise the request could stay in the connection's buffer while
    // the test waits for its effect.
    const auto key = [keys](quint8 type, quint8 code) {
        xcb_test_fake_input(keys, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(keys);
    };
    const quint8 control = 37, alt = 64; // the X server's usual keycodes of the left Control and Alt
    key(XCB_KEY_PRESS, control);
    key(XCB_KEY_PRESS, alt);
    // The key has to travel through the server and the event loop, so the state is polled rather
    // than checked directly.
    EXPECT_TRUE(QTest::qWaitFor([] { return PointerFX::shared().overlayItems().value(0)->dimmed(); }, 3000))
        << "no spotlight under ⌃⌥";
    // Letting go of one of the two keys must end the spotlight. Control is released afterwards, so
    // that no key stays down on the server.
    key(XCB_KEY_RELEASE, alt);
    EXPECT_TRUE(QTest::qWaitFor([] { return !PointerFX::shared().overlayItems().value(0)->dimmed(); }, 3000));
    key(XCB_KEY_RELEASE, control);
    xcb_disconnect(keys);
    Defaults::shared().set("pointer.spotlight", false);
    PointerFX::shared().sync();

    if (real) {
        // The halo is on the screen around the pointer, over the white window.
        PointerFX::shared().move(QPointF(300, 250));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // 22 to the right is where the halo's ring passes, and the window is white there,
                // so any other colour shows that the halo was blended in.
                const QColor c = QColor(probe.pixel(QPoint(300 + 22, 250)));
                return c != QColor(Qt::white);
            },
            3000))
            << "no halo on the screen";
        compositor.terminate();
        compositor.waitForFinished(3000);
    } else {
        probe.stopCompositor();
    }
    // First the loss of the compositor has to be noticed, then the overlays have to go, again
    // without a sync().
    ASSERT_TRUE(QTest::qWaitFor([] { return !Compositing::shared().active(); }, 8000));
    EXPECT_TRUE(QTest::qWaitFor([] { return PointerFX::shared().overlays().isEmpty(); }, 3000))
        << "the overlays go with the compositor";
    Defaults::shared().set("pointer.enabled", false);
    PointerFX::shared().sync();
}
