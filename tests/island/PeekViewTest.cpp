/*
 * Shows the music and timer peeks in a host view and checks their controls against the shared
 * player and countdown. Each test first sets up that shared state, because the peek comes from the
 * activity the model lists for it. The host is then sized and shown, and the test clicks the
 * peek's own buttons and reads the outcome from the countdown, the model or the buttons. Time
 * moves only when a test advances the manual clock, so the remaining seconds can be compared
 * exactly.
 */
#include "island/PeekView.h"

#include "core/IslandActivities.h"
#include "core/Motion.h"
#include "core/Tab.h"
#include "island/CollapsedView.h"
#include "media/MusicPeek.h"
#include "media/NowPlaying.h"
#include "support/IslandFixture.h"
#include "timer/Countdown.h"
#include "timer/TimerPeek.h"
#include "ui/ArtTint.h"
#include "ui/Look.h"

#include <QImage>

namespace {

class PeekViewTest : public IslandTest {
protected:
    // Lets a test read the result of a change at once instead of waiting for an animation. The
    // switch is static, so the destructor turns it off again for later tests in the same process.
    PeekViewTest() { Motion::setSettleAtOnce(true); }
    ~PeekViewTest() override { Motion::setSettleAtOnce(false); }

    // Reports a track 57 seconds into 200 as if the system's player had sent it. An empty title is
    // allowed, and the music peek then shows "Not Playing".
    static void playing(const QString& app, const QString& title) {
        SystemMedia::State state;
        state.app = app;
        state.title = title;
        state.artist = "Artist";
        state.duration = 200;
        state.elapsed = 57;
        state.playing = true;
        state.timestamp = now();
        NowPlaying::shared().applySystem(state);
    }
    static QImage picture(QWidget& w, const QString& name) {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and DrawChildren alone leaves out the widget's
        // window background, so the black has to be painted first.
        image.fill(Qt::black);
        w.render(&image, {}, {}, QWidget::DrawChildren);
        // The picture goes to disk only when the variable names a folder; otherwise the call just
        // exercises the painting.
        if (qEnvironmentVariableIsSet("LUMBRA_SHOTS"))
            image.save(qEnvironmentVariable("LUMBRA_SHOTS") + "/" + name + ".png");
        return image;
    }
    QSize peekSize() const { return QSize(400, int(model.notch().height() + 158)); }

    // The peek the registered activity lends, shown at that size; its view fills it.
    template <class View> View& peekOf(Activity::Kind kind, QSize size) {
        // The activity must already be listed, since the result of find is dereferenced here. A
        // second call destroys the previous host, and with it the view an earlier reference
        // pointed to.
        host.emplace(model, *model.activities().find(kind));
        host->resize(size);
        host->show();
        auto* view = qobject_cast<View*>(host->content());
        EXPECT_NE(view, nullptr);
        EXPECT_EQ(view->geometry(), host->rect());
        return *view;
    }

    std::optional<PeekView> host;
};

TEST_F(PeekViewTest, MusicPeekControlsDependOnThePlayer) {
    playing("Spotify", "");
    MusicPeek& peek = peekOf<MusicPeek>(Activity::Kind::Music, peekSize());
    EXPECT_EQ(peek.titleText(), "Not Playing");
    const auto b = peek.buttons();
    ASSERT_EQ(b.size(), 5);
    EXPECT_EQ(b[0]->symbol(), "text.badge.plus");
    EXPECT_EQ(b[0]->toolTip(), "Save to Bookmarks");
    EXPECT_EQ(b[1]->toolTip(), "Previous");
    EXPECT_EQ(b[2]->symbol(), "pause.fill");
    EXPECT_EQ(b[2]->toolTip(), "Pause");
    EXPECT_EQ(b[3]->toolTip(), "Next");
    EXPECT_EQ(b[4]->toolTip(), "Output");
    EXPECT_EQ(b[4]->color(), Look::secondaryText());
    // No artwork: the white tint, no glow.
    EXPECT_EQ(peek.tint(), ArtTint::fallback());
    EXPECT_FALSE(peek.glows());
    EXPECT_EQ(peek.artworkRadius(), 13);
    set("nowPlaying.squareArt", true);
    // The peek on screen follows the setting; it is not built again.
    EXPECT_EQ(peek.artworkRadius(), 6);
    // The controls fit inside the peek.
    EXPECT_LE(b[2]->mapTo(&peek, QPoint(0, b[2]->height())).y(), peek.height());
    picture(*host, "47-peek-music");

    playing("Music", "Song");
    // The first button depends on the player: the same peek now offers a heart where it had the
    // bookmark symbol.
    EXPECT_EQ(peek.buttons()[0]->symbol(), "heart");
    EXPECT_EQ(peek.buttons()[0]->toolTip(), "Favorite");
    EXPECT_EQ(peek.titleText(), "Song");

    // Output opens the island's panel on the now-playing tab with its output list.
    peek.buttons()[4]->click();
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::NowPlaying);
    EXPECT_TRUE(model.showOutputs());
}

TEST_F(PeekViewTest, TimerPeekPausesResumesAddsAMinuteAndStops) {
    Countdown& t = Countdown::shared();
    t.setMode(Countdown::Mode::Timer);
    t.begin(300);
    TimerPeek& peek = peekOf<TimerPeek>(Activity::Kind::Timer, QSize(400, int(model.notch().height() + 44)));
    // The pill row on top.
    auto* row = peek.findChild<CollapsedView*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->geometry(), QRect(0, 0, 400, int(model.pillHeight())));
    auto b = peek.buttons();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0]->symbol(), "pause.fill");
    EXPECT_EQ(b[0]->toolTip(), "Pause");
    picture(*host, "47-peek-timer");
    // Moves the manual clock and then ticks by hand, so no real time passes and no timer has to
    // fire.
    const auto tickAfter = [&](double seconds) {
        time.clock.advance(seconds);
        t.tick();
    };

    tickAfter(60);
    b[0]->click();
    EXPECT_FALSE(t.running());
    // 300 seconds less the 60 that ran.
    EXPECT_DOUBLE_EQ(t.remaining(), 240);
    EXPECT_EQ(b[0]->symbol(), "play.fill");
    EXPECT_EQ(b[0]->toolTip(), "Resume");

    // Paused, "Add a minute" adds to the time left; the pause itself costs nothing.
    b[1]->click();
    // The minute goes on both figures: 240 + 60 = 300 left, and 300 + 60 = 360 in total.
    EXPECT_DOUBLE_EQ(t.remaining(), 300);
    EXPECT_DOUBLE_EQ(t.total(), 360);
    time.clock.advance(100);
    b[0]->click();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(b[0]->toolTip(), "Pause");
    tickAfter(10);
    // 110 seconds have passed since the pause began, but only the 10 after resuming count: 300 -
    // 10 = 290.
    EXPECT_DOUBLE_EQ(t.remaining(), 290);

    // Running, the added minute is still there after the next tick.
    b[1]->click();
    EXPECT_DOUBLE_EQ(t.total(), 420);
    tickAfter(1);
    // 290 + 60 - 1 = 349. If the minute were added only to the displayed figure, the tick would
    // work it out again without it and give 289.
    EXPECT_DOUBLE_EQ(t.remaining(), 349);

    b[2]->click();
    EXPECT_FALSE(t.running());
    // Stopping winds the countdown back to its full length, added minutes included, and leaves it
    // in timer mode.
    EXPECT_DOUBLE_EQ(t.remaining(), t.total());
    EXPECT_EQ(t.mode(), Countdown::Mode::Timer);
    EXPECT_LE(b[0]->geometry().bottom(), peek.height() - 8);
}

} // namespace
