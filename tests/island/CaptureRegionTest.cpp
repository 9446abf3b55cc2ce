/*
 * Checks how a press and a release become a screen region, and how a pick of a region begins and
 * ends. pickRegion() shows its overlay windows only once a settle time has passed, so the tests
 * replace the clock and advance it just beyond that time before they look for windows. Mouse and
 * key events then go to one overlay, and the callback receives either a rectangle or nothing.
 * Closed windows are counted after pending events have run.
 */
#include "island/CaptureOverlay.h"
#include "platform/base/Clock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Our overlay windows on screen now.
int overlaysShown() {
    int n = 0;
    // Recognised by being visible and bypassing the window manager. Other windows could match too,
    // so the tests compare with a count taken beforehand.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) ++n;
    return n;
}

} // namespace

// Both sides must exceed twenty: 20 by 100 is refused, 21 by 21 is accepted. Dragging up and left
// from (121, 221) to (100, 200) gives the same size, with its corner at the release point.
TEST(CaptureRegion, OnlyADragLargerThanTwentyPointsCounts) {
    struct Case {
        QPoint press, release;
        std::optional<QRect> region;
    };
    const Case cases[] = {
        {{0, 0}, {20, 100}, std::nullopt},
        {{0, 0}, {100, 20}, std::nullopt},
        {{5, 5}, {5, 5}, std::nullopt},
        {{0, 0}, {21, 21}, QRect(0, 0, 21, 21)},
        {{121, 221}, {100, 200}, QRect(100, 200, 21, 21)},
        {{10, 300}, {410, 20}, QRect(10, 20, 400, 280)},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptureOverlay::region(c.press, c.release), c.region);
}

TEST(CaptureRegion, ASecondPickEndsTheFirstAndEscapeCancels) {
    ScopedManualClock time;
    const int before = overlaysShown();
    QList<std::optional<QRect>> first, second;
    CaptureOverlay::pickRegion([&first](std::optional<QRect> r) { first << r; });
    time.clock.advance(CaptureOverlay::kSettleSeconds + 0.01);
    const int screens = int(QGuiApplication::screens().size());
    // One overlay for each screen.
    ASSERT_EQ(overlaysShown(), before + screens);

    CaptureOverlay::pickRegion([&second](std::optional<QRect> r) { second << r; });
    // The first callback runs inside the second pickRegion() call, before any event is processed.
    ASSERT_EQ(first.size(), 1);
    EXPECT_FALSE(first[0]) << "the earlier pick is cancelled";
    QCoreApplication::processEvents();
    EXPECT_EQ(overlaysShown(), before) << "its windows are gone before the new ones show";
    time.clock.advance(CaptureOverlay::kSettleSeconds + 0.01);
    ASSERT_EQ(overlaysShown(), before + screens);

    QWidget* overlay = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) overlay = w;
    ASSERT_NE(overlay, nullptr);
    QTest::keyClick(overlay, Qt::Key_Escape);
    ASSERT_EQ(second.size(), 1);
    EXPECT_FALSE(second[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlaysShown(), before);
    EXPECT_EQ(first.size(), 1) << "each pick answers once";
}

TEST(CaptureRegion, ADragChoosesTheRegion) {
    ScopedManualClock time;
    // The outer optional says whether the callback ran, the inner one whether it brought a region.
    std::optional<std::optional<QRect>> got;
    CaptureOverlay::pickRegion([&got](std::optional<QRect> r) { got = r; });
    time.clock.advance(CaptureOverlay::kSettleSeconds + 0.01);
    QWidget* overlay = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) overlay = w;
    ASSERT_NE(overlay, nullptr);
    // A click is no region here.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);

    // Cleared so that the click's answer cannot pass for the drag's.
    got.reset();
    CaptureOverlay::pickRegion([&got](std::optional<QRect> r) { got = r; });
    time.clock.advance(CaptureOverlay::kSettleSeconds + 0.01);
    overlay = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) overlay = w;
    ASSERT_NE(overlay, nullptr);
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(240, 360));
    ASSERT_TRUE(got);
    ASSERT_TRUE(*got);
    // The region is in global coordinates, while the mouse positions are relative to the overlay;
    // 240 - 40 and 360 - 60 give the size.
    EXPECT_EQ(**got, QRect(overlay->mapToGlobal(QPoint(40, 60)), QSize(200, 300)));
}
