/*
 * Checks placement from pure geometry up to a live panel. panelFrame() is tested with plain
 * rectangles and compute() with made-up displays, so neither depends on the real screen. place()
 * then runs against the primary screen, and its results are read back from the model and the
 * panel.
 */
#include "island/NotchPlacement.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "platform/files/Defaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(NotchPlacement, PanelFrameIsCentredAndHangsFromTheTop) {
    struct Case {
        QRectF screen;
        QSizeF frame;
        QRect expected;
    };
    // Centring is x + (width - frame width) / 2, so 0 + (3000 - 1100) / 2 = 950. On the 1024 wide
    // screen the frame is cut to the screen's width.
    const Case cases[] = {
        {{0, 0, 3000, 1600}, NotchPlacement::kFrame, {950, 0, 1100, 700}},
        {{0, 0, 1024, 768}, NotchPlacement::kFrame, {0, 0, 1024, 700}},
        {{1920, 0, 3000, 1600}, NotchPlacement::kFrame, {2870, 0, 1100, 700}},  // a display right of another
        {{0, -900, 1600, 900}, NotchPlacement::kFrame, {250, -900, 1100, 700}}, // above the primary
        {{0, 0, 1920, 1080}, {1400, 820}, {260, 0, 1400, 820}},                 // a larger frame
    };
    for (const Case& c : cases) EXPECT_EQ(NotchPlacement::panelFrame(c.screen, c.frame), c.expected) << c.screen.x();
}

TEST(NotchPlacement, ComputeUsesTheChosenDisplay) {
    const ScreenInfo laptop{"eDP-1", "eDP-1", true, {0, 0, 1512, 982}, {0, 32, 1512, 950}};
    const ScreenInfo monitor{"HDMI-1", "HDMI-1", false, {1512, 0, 3000, 1600}, {1512, 0, 3000, 1600}};

    // With no external display the laptop is used instead. Its available area starts 32 below the
    // top, which gives the notch height.
    auto p = NotchPlacement::compute("External", {laptop});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->screen, laptop.geometry);
    EXPECT_EQ(p->notch, QSizeF(190, 32));
    EXPECT_EQ(p->frame, QRect(206, 0, 1100, 700));

    // Nothing is reserved at the monitor's top, yet the notch is still 24 high.
    p = NotchPlacement::compute("External", {laptop, monitor});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->screen, monitor.geometry);
    EXPECT_EQ(p->notch, QSizeF(190, 24));
    EXPECT_EQ(p->frame, QRect(2462, 0, 1100, 700));

    EXPECT_FALSE(NotchPlacement::compute("Main Display", {}));
}

TEST(NotchPlacement, PlacePublishesTheDisplayAndMovesThePanel) {
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_TRUE(primary);
    // A choice left in the shared defaults could select another display than the primary.
    Defaults::shared().remove("showOn");
    NotchModel model;
    NotchPanel panel(model);
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    EXPECT_EQ(model.screen(), QRectF(primary->geometry()));
    EXPECT_EQ(model.notch(), Screens::notchSize(primary->geometry(), primary->availableGeometry()));
    EXPECT_EQ(panel.frame(), NotchPlacement::panelFrame(primary->geometry()));
    EXPECT_TRUE(panel.frame().contains(panel.geometry()));

    // Without a panel the model is still told.
    NotchModel other;
    ASSERT_TRUE(NotchPlacement::place(nullptr, other));
    EXPECT_EQ(other.screen(), QRectF(primary->geometry()));
}
