/*
 * Drives the media widgets without a player: the fixture builds a NowPlaying from stubbed sources,
 * and its send callback appends commands to a list. A test pushes a state through applySystem,
 * then builds Scrubber or Controls on that same NowPlaying. What the widgets do is read back as
 * text, geometry, symbols, the model's position and the recorded commands. Widgets read the model
 * live, so a state applied later also reaches ones that already exist.
 */
#include "media/Scrubber.h"
#include "media/Controls.h"

#include "media/NowPlaying.h"
#include "support/IslandFixture.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

class ScrubberTest : public IslandTest {
protected:
    ScrubberTest() {
        NowPlaying::Sources s;
        s.systemState = [] { return std::optional<SystemMedia::State>(); };
        s.systemSend = [this](const QString& c) { sent << c; };
        s.flash = [](const HUD&, double) {};
        s.syncDesktopLyrics = [] {};
        s.fetchLyrics = [](const QString&, const QString&, double, std::function<void(const QList<LyricLine>&)>) {};
        np = std::make_unique<NowPlaying>(s);
    }
    // The state is paused and stamped with the current time, so the position stays at the elapsed
    // value given and a fraction can be compared to 1e-9.
    void play(double duration, double elapsed, const QString& app = "Browser") {
        SystemMedia::State state;
        state.app = app;
        state.title = "Song";
        state.duration = duration;
        state.elapsed = elapsed;
        state.playing = false;
        state.timestamp = now();
        np->applySystem(state);
    }
    std::unique_ptr<NowPlaying> np;
    QStringList sent;
};

TEST_F(ScrubberTest, TimesAndFraction) {
    struct Case {
        double duration, position;
        QString elapsed, remaining;
        double fraction;
    };
    const QString minus(QChar(0x2212));
    // Both texts round up on their own: at 59.2 of 200 s the elapsed time becomes 60, and the
    // 140.8 s left become 141, or 2:21. Together they show one second more than the duration.
    // Without a duration the fraction is 0 instead of a division by zero, and the remaining time
    // stops at 0:00.
    const Case cases[] = {
        {200, 59.2, "1:00", minus + "2:21", 0.296},
        {7200, 3600, "1:00:00", minus + "1:00:00", 0.5},
        {0, 30, "0:30", minus + "0:00", 0},
        {100, 150, "2:30", minus + "0:00", 1.5}, // the bar clamps, not the fraction
    };
    for (const auto& c : cases) {
        play(c.duration, c.position);
        Scrubber s(*np, false, false, Qt::white);
        EXPECT_EQ(s.elapsedText(), c.elapsed) << c.duration << " " << c.position;
        EXPECT_EQ(s.remainingText(), c.remaining);
        EXPECT_NEAR(s.fraction(), c.fraction, 1e-9);
    }
}

TEST_F(ScrubberTest, DragSeeksOnReleaseClampedAndNotWithoutADuration) {
    play(200, 10);
    Scrubber s(*np, false, true, Qt::white);
    s.resize(300, s.sizeHint().height());
    const QRectF area = s.dragRect();
    const int y = int(area.center().y());
    // A press without movement seeks to the pressed place.
    const QPoint quarter(int(area.left() + area.width() / 4), y);
    QTest::mousePress(&s, Qt::LeftButton, {}, quarter);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(s.drag());
    // The press falls on a whole pixel, and on a widget 300 px wide one pixel is worth at least
    // two thirds of a second, hence the tolerance.
    EXPECT_NEAR(*s.drag(), 50, 1.5);
    // While the button is down the text follows the drag and not the model's position, with the
    // same rounding up: 49.3 would read 0:50.
    EXPECT_EQ(s.elapsedText(), QStringLiteral("0:%1").arg(int(std::ceil(*s.drag()))));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, quarter);
    EXPECT_FALSE(s.drag());
    EXPECT_NEAR(np->position(), 50, 1.5);
    // Press and release together send one command. Its number depends on the pixel hit, so just
    // the prefix is compared.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("set player position to"));

    // Beyond either end: clamped.
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(int(area.right() - 1), y));
    // A move names no button of its own and lists Left as held. At x = 800 on a 300 px widget the
    // drag stops at the full 200 s.
    QMouseEvent move(QEvent::MouseMove, QPointF(s.width() + 500, y), s.mapToGlobal(QPointF(s.width() + 500, y)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&s, &move);
    EXPECT_DOUBLE_EQ(*s.drag(), 200);
    QMouseEvent back(QEvent::MouseMove, QPointF(-500, y), s.mapToGlobal(QPointF(-500, y)), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(&s, &back);
    EXPECT_DOUBLE_EQ(*s.drag(), 0);
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_DOUBLE_EQ(np->position(), 0);

    // A live stream (no duration) is never sought: a stray click would restart it.
    for (double none : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        // The seeks above are still in the list and would hide whether this click sent anything.
        sent.clear();
        play(none, 42);
        QTest::mouseClick(&s, Qt::LeftButton, {}, quarter);
        EXPECT_FALSE(s.drag());
        EXPECT_TRUE(sent.isEmpty()) << none;
    }
}

TEST_F(ScrubberTest, InlineIgnoresCompactAndFormsDiffer) {
    play(200, 10);
    // The second argument is compact and the third inline, so these two differ in compact alone.
    Scrubber inlineOne(*np, true, true, Qt::white), inlineTwo(*np, false, true, Qt::white);
    EXPECT_EQ(inlineOne.sizeHint(), inlineTwo.sizeHint());
    Scrubber compact(*np, true, false, Qt::white), normal(*np, false, false, Qt::white);
    for (Scrubber* s : {&compact, &normal, &inlineOne}) s->resize(300, s->sizeHint().height());
    EXPECT_DOUBLE_EQ(compact.barRect().height(), 4);
    EXPECT_DOUBLE_EQ(normal.barRect().height(), 6);
    EXPECT_DOUBLE_EQ(inlineOne.barRect().height(), 5);
    EXPECT_DOUBLE_EQ(inlineOne.barRect().left(), 46);
    EXPECT_DOUBLE_EQ(inlineOne.dragRect().height(), 14);
    EXPECT_LT(compact.sizeHint().height(), normal.sizeHint().height());
}

TEST_F(ScrubberTest, SmallControlsThreeBigSevenFavouriteOnlyForMusic) {
    play(200, 10, "Spotify");
    Controls small(*np, false), big(*np, true);
    EXPECT_EQ(small.buttons().size(), 3);
    // Fatal, since the lines below index up to 6.
    ASSERT_EQ(big.buttons().size(), 7);
    EXPECT_EQ(big.buttons()[0]->toolTip(), "Shuffle");
    EXPECT_EQ(big.buttons()[4]->toolTip(), "Repeat");
    EXPECT_EQ(big.buttons()[5]->toolTip(), "Favorite");
    EXPECT_EQ(big.buttons()[6]->toolTip(), "Save to Bookmarks");
    EXPECT_FALSE(big.favourite()->isEnabled());
    EXPECT_EQ(big.play()->sizeHint(), QSize(50, 50));
    EXPECT_EQ(small.play()->sizeHint(), QSize(30, 30));
    EXPECT_EQ(big.play()->symbol(), "play.fill");
    EXPECT_EQ(big.shuffle()->color(), Look::secondaryText());

    play(200, 10, "Music");
    // The same Controls object switches from disabled to enabled when the app changes.
    EXPECT_TRUE(big.favourite()->isEnabled());
    EXPECT_EQ(big.favourite()->symbol(), "heart");

    sent.clear();
    small.buttons()[0]->click();
    small.buttons()[2]->click();
    // value() gives an empty string for a missing entry, so a lost command fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(sent.value(0), "previous track");
    EXPECT_EQ(sent.value(1), "next track");
}

} // namespace
