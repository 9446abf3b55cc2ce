// The prompter's scroll distance over virtual time, its controls and keys, and the laid-out script
// drawn from cached strips.
#include "quicktools/RolleoTab.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/OffMain.h"
#include "ui/IslandButton.h"
#include "ui/IslandSlider.h"
#include "ui/Placeholder.h"
#include "ui/TextLine.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RolleoTabTest : public ::testing::Test {
protected:
    // The tab reads its script and speed from the shared store, so both keys are set to a known
    // state before a test builds one. With no stored speed it runs at its default of 30 pt/s,
    // which the expected distances below rest on.
    RolleoTabTest() {
        Defaults::shared().set("rolleo.script", "Good evening.\nTonight we read a script.");
        Defaults::shared().remove("rolleo.speed");
    }
    ~RolleoTabTest() override {
        Defaults::shared().remove("rolleo.script");
        Defaults::shared().remove("rolleo.speed");
    }
    // A frame at the current virtual time, with its booking done.
    double frameAfter(RolleoTab& tab, double seconds) {
        // The clock moves before the frame is asked for, so the returned distance covers the added
        // seconds. The queued work is then run, because a frame's distance is booked after
        // scroll() returns and the next frame builds on it.
        time.clock.advance(seconds);
        const double d = tab.scroll(time.clock.now());
        settleQueued();
        return d;
    }
    ScopedManualClock time;
};

TEST_F(RolleoTabTest, TenSecondsAtThirtyIsThreeHundredAndPausesAreNotCounted) {
    RolleoTab tab;
    EXPECT_EQ(tab.scroll(time.clock.now()), 0);
    tab.togglePlay();
    EXPECT_TRUE(tab.playing());
    EXPECT_EQ(tab.playButton()->text(), "Pause");
    EXPECT_DOUBLE_EQ(frameAfter(tab, 4), 120);
    // 4 s at 30 pt/s gave 120, and 6 s more add 180.
    EXPECT_DOUBLE_EQ(frameAfter(tab, 6), 300);

    tab.togglePlay();
    EXPECT_FALSE(tab.playing());
    EXPECT_EQ(tab.playButton()->text(), "Play");
    EXPECT_DOUBLE_EQ(frameAfter(tab, 100), 300);
    tab.togglePlay();
    // Only the second since the resume counts: 300 + 1 × 30 = 330. Counting the 100 paused seconds
    // as well would give 3330.
    EXPECT_DOUBLE_EQ(frameAfter(tab, 1), 330);
}

TEST_F(RolleoTabTest, ASpeedChangeAppliesFromTheNextFrame) {
    RolleoTab tab;
    tab.togglePlay();
    EXPECT_DOUBLE_EQ(frameAfter(tab, 10), 300);
    Defaults::shared().set("rolleo.speed", 60.0);
    EXPECT_EQ(tab.speedLabel()->text(), "60 pt/s");
    // The ten seconds already played keep their old speed: 300 + 1 × 60 = 360. Applying the new
    // speed to the whole run would give 660.
    EXPECT_DOUBLE_EQ(frameAfter(tab, 1), 360);
    // The label cuts the fraction off, so 47.9 reads 47 and not 48.
    Defaults::shared().set("rolleo.speed", 47.9);
    EXPECT_EQ(tab.speedLabel()->text(), "47 pt/s");
}

TEST_F(RolleoTabTest, RestartGoesBackAndKeepsPlaying) {
    RolleoTab tab;
    tab.togglePlay();
    frameAfter(tab, 5);
    // A frame's booking still on its way must not undo the restart.
    time.clock.advance(1);
    // This calls scroll() directly and not frameAfter(), which would run the queued booking before
    // restart() and leave nothing to test.
    tab.scroll(time.clock.now());
    tab.restart();
    settleQueued();
    EXPECT_TRUE(tab.playing());
    EXPECT_EQ(tab.offset(), 0);
    EXPECT_DOUBLE_EQ(frameAfter(tab, 2), 60);
    tab.togglePlay();
    tab.restart();
    EXPECT_FALSE(tab.playing());
    EXPECT_EQ(tab.scroll(time.clock.now()), 0);
}

TEST_F(RolleoTabTest, PointingPausesAndSpaceToggles) {
    RolleoTab tab;
    tab.resize(460, 240);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    QTest::keyClick(&tab, Qt::Key_Space);
    EXPECT_TRUE(tab.playing());
    // animating() needs both play and a visible tab, which is why the window is exposed first.
    EXPECT_TRUE(tab.animating());
    frameAfter(tab, 2);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // The event goes straight to the script area, so the test does not depend on where the real
    // mouse pointer is.
    QCoreApplication::sendEvent(tab.area(), &enter);
    EXPECT_FALSE(tab.playing());
    EXPECT_FALSE(tab.animating());
    EXPECT_EQ(tab.playButton()->text(), "Play");
    EXPECT_DOUBLE_EQ(frameAfter(tab, 5), 60);

    // Space with a modifier is not the play key.
    QTest::keyClick(&tab, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(tab.playing());
    QTest::keyClick(&tab, Qt::Key_Space);
    EXPECT_TRUE(tab.playing());
    // Hidden, it draws no frames.
    tab.hide();
    EXPECT_FALSE(tab.animating());
}

TEST_F(RolleoTabTest, AnEmptyScriptShowsOnlyThePlaceholder) {
    Defaults::shared().set("rolleo.script", "");
    RolleoTab tab;
    tab.resize(460, 240);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    EXPECT_TRUE(tab.placeholder()->isVisible());
    EXPECT_EQ(tab.placeholder()->text(), "Write your script in Settings › Rolleo, then press Play here.");
    EXPECT_FALSE(tab.playButton()->isVisible());
    EXPECT_FALSE(tab.slider()->isVisible());
    // Text typed in the settings shows at once.
    Defaults::shared().set("rolleo.script", "Now there is a script.");
    // No event loop turn lies between the store change and these checks, so the tab has to react
    // within set() itself.
    EXPECT_FALSE(tab.placeholder()->isVisible());
    EXPECT_TRUE(tab.playButton()->isVisible());
    EXPECT_EQ(tab.speedLabel()->text(), "30 pt/s");
}

TEST(RolleoScriptTest, LineFeedsBreakLines) {
    const auto height = [](const QString& text) {
        RolleoScript script;
        script.setText(text);
        script.setFont(QFont(QStringLiteral("Sans"), 30));
        script.setWidth(800);
        return script.height();
    };
    // A break gives about twice the height and a line feed read as a space gives the same height,
    // so 1.5 tells them apart with room for line spacing.
    EXPECT_GT(height("one\ntwo"), 1.5 * height("one two"));
}

TEST(RolleoScriptTest, FramesReuseTheCachedStripsUntilTheTextOrWidthChanges) {
    RolleoScript script;
    QString words;
    for (int i = 0; i < 2000; ++i) words += QStringLiteral("word%1 ").arg(i);
    script.setText(words);
    script.setFont(QFont(QStringLiteral("Sans"), 30));
    script.setWidth(400);
    // The text must be far taller than one frame, or drawing every strip at once would also pass
    // the limit of two below.
    ASSERT_GT(script.height(), 10 * RolleoScript::kStrip);

    QImage frame(400, 200, QImage::Format_ARGB32_Premultiplied);
    auto draw = [&](double top) {
        // Starting from full transparency lets the search for ink below take any pixel with some
        // alpha as drawn text.
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        script.draw(p, frame.rect(), top);
    };
    draw(100);
    const int first = script.stripsMade();
    EXPECT_GE(first, 1);
    // A frame can straddle the edge between two strips, hence one or two.
    EXPECT_LE(first, 2);
    // Something was drawn in the lower half, where the first line starts.
    bool ink = false;
    for (int y = 100; y < 200 && !ink; ++y)
        for (int x = 0; x < 400 && !ink; ++x) ink = qAlpha(frame.pixel(x, y)) > 0;
    EXPECT_TRUE(ink);
    // The top moves from 100 to 51, a short scroll that stays within the strips already made.
    for (int step = 0; step < 50; ++step) draw(100 - step);
    EXPECT_EQ(script.stripsMade(), first);
    script.setWidth(300);
    draw(100);
    EXPECT_GE(script.stripsMade(), 1);
    EXPECT_LE(script.stripsMade(), 2);
}

} // namespace
