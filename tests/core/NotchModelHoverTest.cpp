// Pointer tracking on a 1512 × 982 display. The documented points have y growing upwards from the
// display's bottom; here they are in Qt's coordinates, y = 982 − documented y.
#include "core/Usage.h"
#include "media/NowPlaying.h"
#include "notifications/BannerMirror.h"
#include "platform/files/Defaults.h"
#include "platform/x11/HapticPerformer.h"
#include "support/IslandFixture.h"
#include "timer/Countdown.h"

#include <QSignalSpy>

#include <functional>

namespace {

class HapticRecorder : public HapticPerformer {
public:
    void perform(HapticPattern) override { ++taps; }
    int taps = 0;
};

class NotchModelHoverTest : public IslandTest {
protected:
    NotchModelHoverTest() { HapticPerformer::install(&haptics); }
    ~NotchModelHoverTest() override { HapticPerformer::install(nullptr); }

    // On the closed pill, and well clear of every island size.
    static constexpr QPointF kOnPill{756, 16};
    static constexpr QPointF kAway{756, 900};

    void enter() { model.mouseMoved(kOnPill); }
    void leave() { model.mouseMoved(kAway); }
    void wait(double seconds) { time.clock.advance(seconds); }

    HapticRecorder haptics;
};

} // namespace

TEST_F(NotchModelHoverTest, HitTest) {
    struct Case {
        QPointF point;
        bool open;
        bool inside;
        const char* why;
    };
    // Closed: 197 × 32. Open on the mixer tab: 684 × 402.
    const Case cases[] = {
        {{756, 32}, false, true, "the pill's bottom edge"},
        {{756, 38}, false, true, "inside the 6-point band"},
        {{756, 39}, false, false, "below the band"},
        {{756, -1}, false, true, "1 point above the top edge"},
        {{756, -1.5}, false, false, "further above"},
        {{854, 22}, false, true, "98 from the centre, half width 98.5"},
        {{855, 22}, false, false, "99 from the centre"},
        {{658, 22}, false, true, "98 left of the centre"},
        {{657, 22}, false, false, "99 left of the centre"},
        {{756, 402}, true, true, "the open panel's bottom edge"},
        {{756, 402.5}, true, false, "no band while open"},
        {{1098, 200}, true, true, "342 from the centre, half width 342"},
        {{1099, 200}, true, false, "beside the open panel"},
    };
    for (const Case& c : cases) {
        if (c.open)
            model.open(Tab::Mixer);
        else
            model.close();
        EXPECT_EQ(model.contains(c.point), c.inside) << c.why;
    }
    model.setHidden(true);
    EXPECT_FALSE(model.contains(QPointF(756, 100))) << "hidden";
}

TEST_F(NotchModelHoverTest, HitTestFollowsTheScreen) {
    struct Case {
        QRectF screen;
        QPointF point;
        bool inside;
    };
    const Case cases[] = {
        // A second display to the right: the island hangs from its own centre.
        {{1512, 0, 1920, 1080}, {2472, 10}, true},
        {{1512, 0, 1920, 1080}, {756, 10}, false},
        // A display below the first one: its top edge is at y 982.
        {{0, 982, 1512, 982}, {756, 1014}, true},
        {{0, 982, 1512, 982}, {756, 981}, true},
        {{0, 982, 1512, 982}, {756, 980.5}, false},
        {{0, 982, 1512, 982}, {756, 10}, false},
    };
    for (const Case& c : cases) {
        model.setScreen(c.screen);
        EXPECT_EQ(model.contains(c.point), c.inside) << c.point.x() << ", " << c.point.y();
    }
}

TEST_F(NotchModelHoverTest, RestingOpensAfterTheHoverDelay) {
    QSignalSpy hoverSpy(&model, &NotchModel::hoveringPillChanged);
    enter();
    wait(0.06);
    model.mouseMoved(kOnPill + QPointF(3, 1)); // moving on the pill does not restart the delay
    EXPECT_TRUE(model.hovering());
    EXPECT_TRUE(model.hoveringPill());
    wait(0.05);
    EXPECT_FALSE(model.isOpen());
    wait(0.02);
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), model.defaultTab());
    leave();
    EXPECT_EQ(hoverSpy.count(), 2); // on, then off: once each
}

TEST_F(NotchModelHoverTest, ACrossingShorterThanTheDelayDoesNothing) {
    enter();
    wait(0.1);
    leave();
    wait(1);
    EXPECT_FALSE(model.isOpen());
    EXPECT_FALSE(model.peeking());
    EXPECT_EQ(Defaults::shared().map(Usage::key(now())).value("Opened Home").toInt(), 0);
}

TEST_F(NotchModelHoverTest, PeekOrOpen) {
    struct Case {
        const char* name;
        Busy busy;
        bool peekMusic, peekTimer, expandOnHover;
        bool peeks, opens;
    };
    const Case cases[] = {
        {"music, peek on", Busy::Music, true, true, true, true, false},
        {"music, peek on, no expand", Busy::Music, true, true, false, true, false},
        {"music, peek off", Busy::Music, false, true, true, false, true},
        {"music, peek and expand off", Busy::Music, false, true, false, false, false},
        {"timer, peek on", Busy::Timer, true, true, false, true, false},
        {"paused timer, peek on", Busy::PausedTimer, true, true, false, true, false},
        {"timer, peek off", Busy::Timer, true, false, true, false, true},
        {"a call never peeks", Busy::Call, true, true, true, false, true},
        {"idle", Busy::None, true, true, true, false, true},
        {"idle, no expand", Busy::None, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        reset();
        set("peek.music", c.peekMusic);
        set("peek.timer", c.peekTimer);
        set("expandOnHover", c.expandOnHover);
        make(c.busy);
        enter();
        wait(0.12);
        EXPECT_EQ(model.peeking(), c.peeks) << c.name;
        EXPECT_EQ(model.isOpen(), c.opens) << c.name;
    }
}

TEST_F(NotchModelHoverTest, ThePeekIsDecidedOnEntering) {
    make(Busy::Music);
    enter();
    music(false); // the music stops during the delay
    wait(0.12);
    EXPECT_TRUE(model.peeking());
    EXPECT_FALSE(model.isOpen());
}

TEST_F(NotchModelHoverTest, BlockedEntries) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"notifications only", [] { set("notificationsOnly", true); }},
        {"a HUD with an action", [this] { model.flash(textHUD("Allow Accessibility", 100, [] {})); }},
    };
    for (const Case& c : cases) {
        reset();
        set("notificationsOnly", false);
        c.setUp();
        enter();
        EXPECT_TRUE(model.hovering()) << c.name;
        wait(0.5);
        EXPECT_FALSE(model.isOpen()) << c.name;
        EXPECT_FALSE(model.peeking()) << c.name;
    }
    // A HUD without an action lets the hover open the panel.
    reset();
    set("notificationsOnly", false);
    model.flash(textHUD("Copied", 40));
    enter();
    wait(0.12);
    EXPECT_TRUE(model.isOpen());
}

TEST_F(NotchModelHoverTest, EnteringTheOpenPanelKeepsItsTab) {
    model.open(Tab::Notes);
    NowPlaying::shared().setPlaying(true); // the default tab would now be Now Playing
    enter();
    wait(0.5);
    EXPECT_EQ(model.tab(), Tab::Notes);
    EXPECT_EQ(Defaults::shared().map(Usage::key(now())).value("Opened Notes").toInt(), 1);
}

TEST_F(NotchModelHoverTest, AHeldBannerIsHandedOverEvenWhenHoverIsBlocked) {
    set("notificationsOnly", true);
    BannerMirror::Banner banner;
    banner.app = "Mail";
    BannerMirror::shared().setPendingHover(banner);
    enter();
    EXPECT_FALSE(BannerMirror::shared().pendingHover());
    wait(0.5);
    EXPECT_FALSE(model.isOpen());
}

TEST_F(NotchModelHoverTest, HoverTapNeedsBothSwitches) {
    struct Case {
        bool haptics, hover;
        Busy busy;
        int taps;
    };
    const Case cases[] = {
        {true, true, Busy::None, 1},  {true, true, Busy::Music, 1},   {true, false, Busy::None, 0},
        {false, true, Busy::None, 0}, {false, false, Busy::Music, 0},
    };
    for (const Case& c : cases) {
        reset();
        set("haptics", c.haptics);
        set("haptics.hover", c.hover);
        make(c.busy);
        haptics.taps = 0;
        enter();
        wait(0.11);
        EXPECT_EQ(haptics.taps, 0) << "not before the action";
        wait(0.01);
        EXPECT_EQ(haptics.taps, c.taps) << c.haptics << c.hover;
        EXPECT_TRUE(model.isOpen() || model.peeking());
    }
}

TEST_F(NotchModelHoverTest, LeavingCollapsesAfterTheCollapseDelay) {
    struct Case {
        QVariant delay;
        double expected;
    };
    const Case cases[] = {{0.0, 0.05}, {0.2, 0.2}, {1.5, 1.5}, {-3.0, 0.05}, {QVariant(), 0.2}};
    for (const Case& c : cases) {
        reset();
        if (c.delay.isValid())
            set("collapseDelay", c.delay);
        else
            Defaults::shared().remove("collapseDelay");
        EXPECT_DOUBLE_EQ(NotchModel::collapseDelay(), c.expected);
        enter();
        wait(0.12);
        ASSERT_TRUE(model.isOpen());
        model.mouseMoved(QPointF(756, 300)); // still on the open panel
        wait(5);
        ASSERT_TRUE(model.isOpen());
        leave();
        wait(c.expected - 0.01);
        EXPECT_TRUE(model.isOpen()) << c.expected;
        wait(0.02);
        EXPECT_FALSE(model.isOpen()) << c.expected;
    }
}

TEST_F(NotchModelHoverTest, WhatKeepsTheOpenPanelOpen) {
    struct Case {
        const char* name;
        bool pinned, autoCollapse, comesBack;
    };
    const Case cases[] = {
        {"pinned", true, true, false},
        {"auto collapse off", false, false, false},
        {"pointer back within the delay", false, true, true},
    };
    for (const Case& c : cases) {
        reset();
        set("autoCollapse", c.autoCollapse);
        model.open(Tab::Mixer);
        model.setPinned(c.pinned);
        enter();
        leave();
        wait(0.1);
        if (c.comesBack) enter();
        wait(2);
        EXPECT_TRUE(model.isOpen()) << c.name;
    }
}

TEST_F(NotchModelHoverTest, LeavingThePeekUnpeeks) {
    make(Busy::Timer);
    enter();
    wait(0.12);
    ASSERT_TRUE(model.peeking());
    // The peek is 335 × 76: a point 60 below the top is on it now.
    model.mouseMoved(QPointF(756, 60));
    EXPECT_TRUE(model.hovering());
    leave();
    wait(0.19);
    EXPECT_TRUE(model.peeking());
    enter(); // back within the delay: the peek stays
    wait(1);
    EXPECT_TRUE(model.peeking());
    leave();
    wait(0.21);
    EXPECT_FALSE(model.peeking());
    EXPECT_FALSE(model.isOpen());
}

TEST_F(NotchModelHoverTest, HidingCountsAsLeaving) {
    make(Busy::Music);
    enter();
    wait(0.12);
    ASSERT_TRUE(model.peeking());
    model.toggleHidden();
    model.mouseMoved(kOnPill);
    EXPECT_FALSE(model.hovering());
    EXPECT_FALSE(model.hoveringPill());
    wait(0.2);
    EXPECT_FALSE(model.peeking());
}

TEST_F(NotchModelHoverTest, MovesOnTheIslandRenewLastMove) {
    const QDateTime start = model.lastMove();
    wait(10);
    leave();
    EXPECT_EQ(model.lastMove(), start);
    enter();
    EXPECT_EQ(model.lastMove(), now());
    wait(3);
    model.mouseMoved(kOnPill + QPointF(1, 0));
    EXPECT_EQ(model.lastMove(), now());
}

// A resize the island makes itself (another tab, a header page) is never a leave: the pointer that
// was on the open panel stays on it until it really moves out of where the panel was, and then the
// panel closes after the usual delay. A tab or page chosen on the header row keeps the panel's
// width (so the strip and buttons stay where they were aimed at) until the pointer leaves the row.
TEST_F(NotchModelHoverTest, AResizeOfOurOwnIsNoLeave) {
    QPointF pointer;
    model.pointerLocation = [&] { return pointer; };
    const double headerY = model.notch().height() + 20;
    struct Case {
        const char* name;
        QPointF at; // where the pointer rests when the change comes
        std::function<void()> change;
        bool widthHeld;
    } cases[] = {
        {"a card's title action in an outer column", {1150, 300}, [&] { model.select(Tab::Clipboard); }, false},
        {"the clipboard icon in the tab strip", {1150, headerY}, [&] { model.select(Tab::Clipboard); }, true},
        {"a header button whose page is narrower", {1150, headerY}, [&] { model.show(HeaderPage::Stats); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        set("autoCollapse", true);
        set("collapseDelay", 0.25);
        model.open(Tab::Home);
        pointer = c.at;
        model.mouseMoved(pointer);
        ASSERT_TRUE(model.hovering());
        const QRectF before = model.hitRect();
        ASSERT_TRUE(before.contains(c.at));
        c.change();
        if (c.widthHeld) {
            EXPECT_DOUBLE_EQ(model.size().width(), before.width()) << "the strip stays under the pointer";
            EXPECT_TRUE(model.contains(pointer));
            // Along the row the width stays.
            pointer += QPointF(-40, 2);
            model.mouseMoved(pointer);
            EXPECT_DOUBLE_EQ(model.size().width(), before.width());
            // Down into the page: the panel takes its own width.
            pointer = QPointF(pointer.x(), 300);
            model.mouseMoved(pointer);
            EXPECT_FALSE(model.heldWidth());
        }
        EXPECT_LT(model.size().width(), before.width());
        ASSERT_FALSE(model.contains(pointer)) << "the narrower panel has passed the pointer";
        // What the window system reports as the panel's edge passes (a crossing), and small moves
        // where the panel was: no leave.
        model.mouseMoved(pointer);
        model.mouseMoved(pointer + QPointF(3, 4));
        EXPECT_TRUE(model.hovering());
        wait(5);
        EXPECT_TRUE(model.isOpen()) << "closed under the pointer";
        // A real move out of where it was closes it after the delay.
        model.mouseMoved(QPointF(before.right() + 20, 300));
        EXPECT_FALSE(model.hovering());
        wait(0.24);
        EXPECT_TRUE(model.isOpen());
        wait(0.02);
        EXPECT_FALSE(model.isOpen());
    }
}

// The hold is only for a resize of our own: the pointer that moves onto the panel as it is now, or
// a panel that closes, leaves nothing behind.
TEST_F(NotchModelHoverTest, ThePointerAreaFollowsThePanelAsItIsNow) {
    QPointF pointer(1150, 300);
    model.pointerLocation = [&] { return pointer; };
    set("autoCollapse", true);
    model.open(Tab::Home);
    model.mouseMoved(pointer);
    model.select(Tab::Clipboard);
    // Onto the narrower panel, then out past its edge: that is a leave, however near the old edge.
    pointer = QPointF(756, 300);
    model.mouseMoved(pointer);
    EXPECT_TRUE(model.hovering());
    model.mouseMoved(QPointF(1150, 300));
    EXPECT_FALSE(model.hovering());
    wait(1);
    EXPECT_FALSE(model.isOpen());
    // Closed by a key: the place the panel was is no island any more.
    model.open(Tab::Home);
    model.mouseMoved(QPointF(1150, 300));
    model.close();
    EXPECT_FALSE(model.holds(QPointF(1150, 300)));
    model.mouseMoved(QPointF(1150, 300));
    EXPECT_FALSE(model.hovering());
}
