/*
 * Checks what the collapsed pill shows for each activity: which item stands on either side of the
 * notch, which text, colour and size it has, and what is drawn below the row. A test changes
 * shared state such as the timer, the agenda, the player or a setting, then calls shown(), which
 * fits the pill to the model's size and returns its content. Some tests render the pill and read
 * pixels, where the content alone would not prove the drawing. The last one compares the real
 * window with a fresh full drawing while the live views advance.
 */
#include "island/CollapsedView.h"

#include "calendar/Agenda.h"
#include "core/Motion.h"
#include "media/AudioStandIn.h"
#include "media/Bars.h"
#include "media/LyricView.h"
#include "media/NowPlaying.h"
#include "platform/base/Clock.h"
#include "support/IslandFixture.h"
#include "support/RecordingApplications.h"
#include "timer/Countdown.h"
#include "trackers/ActivityRings.h"
#include "ui/Look.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QTest>

using Leading = CollapsedView::Leading;
using Trailing = CollapsedView::Trailing;

namespace {

class CollapsedViewTest : public IslandTest {
protected:
    CollapsedViewTest() {
        // Sizes take their final value at once, so no test has to wait for an animation before
        // measuring. The switch is global, which is why the destructor turns it off again.
        Motion::setSettleAtOnce(true);
        resize();
        pill.show();
    }
    ~CollapsedViewTest() override { Motion::setSettleAtOnce(false); }

    // No panel surrounds the pill here, so the tests have to give it the model's size themselves
    // after each change.
    void resize() { pill.resize(model.size().toSize()); }

    // Rows of the image below the pill row that have any ink.
    int inkedRowsBelowThePill() {
        // The model may have grown since the last call; at the old size the text below the row
        // would be cut off.
        resize();
        QImage image(pill.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Draws without the window background, so a pixel has ink only where the pill or a child
        // painted.
        pill.render(&image, {}, {}, QWidget::DrawChildren);
        int rows = 0;
        for (int y = int(pill.rowRect().bottom()); y < image.height(); ++y) {
            bool ink = false;
            // Stops at the first pixel with an alpha above 60; fainter traces do not count. Each
            // row adds at most one to the result.
            for (int x = 0; x < image.width() && !ink; ++x) ink = qAlpha(image.pixel(x, y)) > 60;
            rows += ink;
        }
        return rows;
    }

    // Resizes first, so the rectangles a test reads afterwards belong to the content returned
    // here.
    PillFace shown() {
        resize();
        return pill.content();
    }
    // The live views the music face lends the pill, as they stand on it.
    Bars* bars() const { return qobject_cast<Bars*>(pill.trailingView()); }
    // Null when there is no line view or it is of another type, so tests assert it before use.
    LyricView* lyricView() const { return qobject_cast<LyricView*>(pill.lineView()); }

    // Bound to the base fixture's model, which is built before the pill and destroyed after it.
    CollapsedView pill{model};
};

} // namespace

TEST_F(CollapsedViewTest, NoActivityIsAnEmptyPill) {
    const auto c = shown();
    EXPECT_EQ(c.leading, Leading::None);
    EXPECT_EQ(c.trailing, Trailing::None);
    EXPECT_FALSE(c.longText);
    EXPECT_DOUBLE_EQ(pill.rowRect().height(), model.notch().height());
}

TEST_F(CollapsedViewTest, ItemsShareWhatTheNotchAndPaddingsLeave) {
    make(Busy::Timer);
    shown();
    // The notch sits in the middle and each side gets half of the rest, less 10 at the outer edge.
    // With a pill of 300 and a notch of 200, the leading item would run from 10 to 50 and the
    // trailing one from 250 to 290.
    const double w = pill.width(), notch = model.notch().width();
    EXPECT_DOUBLE_EQ(pill.leadingRect().left(), 10);
    EXPECT_DOUBLE_EQ(pill.leadingRect().right(), (w - notch) / 2);
    EXPECT_DOUBLE_EQ(pill.trailingRect().left(), (w + notch) / 2);
    EXPECT_DOUBLE_EQ(pill.trailingRect().right(), w - 10);
}

TEST_F(CollapsedViewTest, ShortHUDTextSitsRightOfTheNotchLongTextWrapsBelow) {
    // 136 here keeps the text beside the notch and 137 below sends it under the row, so the two
    // cases hold the limit from both sides.
    model.flash(textHUD("Muted", 136));
    auto c = shown();
    EXPECT_EQ(c.leading, Leading::HudSymbol);
    EXPECT_EQ(c.trailing, Trailing::Text);
    EXPECT_EQ(c.text, "Muted");
    EXPECT_FALSE(c.longText);
    EXPECT_EQ(inkedRowsBelowThePill(), 0);

    model.flash(textHUD("Copied to the clipboard", 137));
    c = shown();
    EXPECT_EQ(c.trailing, Trailing::None);
    ASSERT_TRUE(c.longText);
    EXPECT_EQ(*c.longText, "Copied to the clipboard");
    // Drawn below the pill row, aligned left at the inset, from 6 below the row.
    EXPECT_GT(inkedRowsBelowThePill(), 5);
    EXPECT_DOUBLE_EQ(pill.longTextRect().left(), 24);
    EXPECT_DOUBLE_EQ(pill.longTextRect().top(), pill.rowRect().bottom() + 6);
}

TEST_F(CollapsedViewTest, LevelWinsOverTextAndImageOverSymbol) {
    HUD level = HUD::levelHUD("speaker.wave.2.fill", 0.4, Look::named(NamedColor::Blue));
    // The text is set on purpose, with a known width, so that level and text compete for the
    // trailing place and the level has to win.
    level.text = "Volume";
    metrics.widths.insert("Volume", 40);
    model.flash(level);
    auto c = shown();
    EXPECT_EQ(c.trailing, Trailing::Level);
    EXPECT_DOUBLE_EQ(c.level, 0.4);
    EXPECT_EQ(c.trailingColor, Look::named(NamedColor::Blue));
    EXPECT_FALSE(c.longText);

    HUD picture = HUD::message("doc.on.doc", "Copied");
    picture.image = QImage(40, 20, QImage::Format_ARGB32);
    picture.image.fill(Qt::red);
    model.flash(picture);
    c = shown();
    EXPECT_EQ(c.leading, Leading::Image);
    // The image fills its rounded square.
    QImage image(pill.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent, a red centre pixel can come only from the HUD's picture, not from
    // the symbol it replaces.
    image.fill(Qt::transparent);
    pill.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(QColor(image.pixel(pill.leadingRect().center().toPoint())), QColor(Qt::red));
}

TEST_F(CollapsedViewTest, TimerItemsByMode) {
    Countdown& t = Countdown::shared();
    t.setMode(Countdown::Mode::Focus);
    make(Busy::Timer);
    // 95 seconds read as 1:35.
    t.setRemaining(95);
    auto c = shown();
    EXPECT_EQ(c.leading, Leading::Mascot);
    EXPECT_EQ(c.mascot, QString::fromUtf8("🦖"));
    EXPECT_EQ(c.trailing, Trailing::Clock);
    EXPECT_EQ(c.text, "1:35");
    EXPECT_EQ(c.trailingColor, Look::named(NamedColor::Orange));
    EXPECT_DOUBLE_EQ(c.trailingOpacity, 1);

    set("timer.mascot", "None");
    // Without a mascot the leading item falls back to the timer symbol, in the colour of the focus
    // mode.
    c = shown();
    EXPECT_EQ(c.leading, Leading::Symbol);
    EXPECT_EQ(c.symbol, "timer");
    EXPECT_EQ(c.leadingColor, Look::named(NamedColor::Orange));

    t.setMode(Countdown::Mode::Rest);
    EXPECT_EQ(shown().trailingColor, Look::named(NamedColor::Green));

    // Paused: not running, some but not all time left.
    t.setMode(Countdown::Mode::Timer);
    t.setRunning(false);
    t.setRemaining(120);
    c = shown();
    EXPECT_EQ(c.trailing, Trailing::Clock);
    EXPECT_DOUBLE_EQ(c.trailingOpacity, 0.5);
    EXPECT_EQ(c.leading, Leading::Symbol); // the plain timer never shows the mascot
    t.setMode(Countdown::Mode::Timer);
}

TEST_F(CollapsedViewTest, EventMinutesRoundUp) {
    // Any started minute counts as a whole one: 61 seconds give 2 minutes, 60 give 1 and half a
    // second still gives 1. Zero and below read "now", so an event that has begun never shows a
    // negative time.
    EXPECT_EQ(Agenda::minutesText(61), "in 2m");
    EXPECT_EQ(Agenda::minutesText(60), "in 1m");
    EXPECT_EQ(Agenda::minutesText(0.5), "in 1m");
    EXPECT_EQ(Agenda::minutesText(0), "now");
    EXPECT_EQ(Agenda::minutesText(-30), "now");

    Agenda::Event event;
    event.title = "Review";
    // Taken from the fixture's now(), the same 61 seconds as above, so the pill must show the
    // rounded-up 2 minutes.
    event.start = now().addSecs(61);
    event.end = now().addSecs(1800);
    Agenda::shared().setUpcoming(event);
    auto c = shown();
    EXPECT_EQ(c.leading, Leading::Symbol);
    EXPECT_EQ(c.symbol, "calendar");
    EXPECT_EQ(c.trailing, Trailing::Minutes);
    EXPECT_EQ(c.text, "in 2m");
    EXPECT_EQ(c.trailingColor, Look::named(NamedColor::Red));
}

TEST_F(CollapsedViewTest, RingsShowTheRingsBesideTheWalker) {
    make(Busy::Rings);
    const auto c = shown();
    EXPECT_EQ(c.leading, Leading::Symbol);
    EXPECT_EQ(c.symbol, "figure.walk");
    EXPECT_EQ(c.leadingColor, Look::named(NamedColor::Green));
    EXPECT_EQ(c.trailing, Trailing::View);
    auto* rings = pill.findChild<ActivityRings*>();
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(pill.trailingView(), rings);
    EXPECT_EQ(rings->size(), QSize(20, 20));
    // Compares centres only: the rings have a fixed size of 20 by 20 and need not fill the
    // trailing place.
    EXPECT_TRUE(pill.trailingRect().contains(QRectF(rings->geometry()).center()));
    set("activity.enabled", false);
    // A widget released with deleteLater() goes only when its deferred delete event is delivered.
    // Sending those events here makes the check below independent of a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pill.findChild<ActivityRings*>(), nullptr);
}

TEST_F(CollapsedViewTest, PillHeightFollowsTheAdjustment) {
    set("pill.heightAdjust", 8.0);
    EXPECT_DOUBLE_EQ(pill.rowRect().height(), model.notch().height() + 8);
}

namespace {

// Draws on black, unlike the ink count, so that a saved picture looks as it would on a dark pill.
// It writes a file only if LUMBRA_SHOTS names a folder.
QImage picture(QWidget& w, const QString& name) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    w.render(&image, {}, {}, QWidget::DrawChildren);
    if (qEnvironmentVariableIsSet("LUMBRA_SHOTS"))
        image.save(qEnvironmentVariable("LUMBRA_SHOTS") + "/" + name + ".png");
    return image;
}

} // namespace

TEST_F(CollapsedViewTest, CallItemsMutedIconOrPhoneWithARunningClock) {
    make(Busy::Call);
    auto c = shown();
    EXPECT_EQ(c.leading, Leading::Symbol);
    EXPECT_EQ(c.symbol, "phone.fill");
    EXPECT_EQ(c.leadingColor, Look::named(NamedColor::Green));
    EXPECT_EQ(c.trailing, Trailing::Clock);
    EXPECT_EQ(c.text, "0:00");
    // The clock's text changes with time alone, so the pill has to keep redrawing while the call
    // is shown.
    EXPECT_TRUE(pill.redrawing());

    QImage icon(18, 18, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    RecordingApplications applications;
    // The phone symbol above was the fallback; once an icon is known for the calling application,
    // it takes the leading place.
    applications.icons.insert("us.zoom.xos", QIcon(QPixmap::fromImage(icon)));
    // 65 seconds into the call, hence 1:05.
    time.clock.advance(65);
    c = shown();
    EXPECT_EQ(c.leading, Leading::CallIcon);
    EXPECT_EQ(c.text, "1:05");
    AudioStandIn audio;
    // Muted before it is installed, so the pill meets a muted microphone from the first look. The
    // muted symbol then wins over the application's icon.
    audio.toggleMic(); // muted
    AudioControls::install(&audio);
    c = shown();
    EXPECT_EQ(c.symbol, "mic.slash.fill");
    EXPECT_EQ(c.leadingColor, Look::named(NamedColor::Red));
    EXPECT_EQ(c.trailing, Trailing::Clock); // the clock keeps running
    picture(pill, "pill-call-muted");
    AudioControls::install(nullptr);

    pill.hide();
    // A hidden pill must not go on redrawing for a clock nobody sees.
    EXPECT_FALSE(pill.redrawing());
}

TEST_F(CollapsedViewTest, MusicShowsArtworkAndBarsGrowingWithTheLyricRow) {
    make(Busy::Music);
    auto c = shown();
    EXPECT_EQ(c.leading, Leading::Artwork);
    EXPECT_EQ(c.artSize, 20);
    EXPECT_EQ(c.artRadius, 6);
    EXPECT_EQ(c.trailing, Trailing::View);
    ASSERT_TRUE(bars());
    // No lyric has been set yet, so there is no line view and the artwork keeps its small size of
    // 20.
    EXPECT_FALSE(pill.lineView());
    picture(pill, "pill-music");

    set("lyrics.enabled", true);
    set("lyrics.onPill", true);
    singing(LyricLine{10, "Sing along with me", {}, {}, {}, {}});
    c = shown();
    ASSERT_TRUE(c.showsLine);
    // The lyric row gives the items more room: the artwork grows from 20 to 24 and its corner
    // radius from 6 to 7.
    EXPECT_EQ(c.artSize, 24);
    EXPECT_EQ(c.artRadius, 7);
    EXPECT_EQ(bars()->sizeHint().height(), 18);
    ASSERT_TRUE(lyricView());
    EXPECT_EQ(pill.lineRect().height(), 20);
    EXPECT_EQ(pill.lineRect().left(), 22);
    ASSERT_TRUE(lyricView()->line());
    EXPECT_EQ(lyricView()->line()->text, "Sing along with me");
    EXPECT_TRUE(pill.lineTicking());
    // The bars hug the right edge, the artwork the left.
    EXPECT_EQ(bars()->geometry().right() + 1, int(pill.trailingRect().right()));
    picture(pill, "pill-lyric");

    set("nowPlaying.squareArt", true);
    // Square art lowers the radius from 7 to 3 and leaves the rest of the lyric layout in place.
    EXPECT_EQ(shown().artRadius, 3);

    // Paused or hidden: the sung line's clock stops.
    NowPlaying::shared().setPlaying(false);
    EXPECT_FALSE(pill.lineTicking());
    NowPlaying::shared().setPlaying(true);
    EXPECT_TRUE(pill.lineTicking());
    pill.hide();
    EXPECT_FALSE(pill.lineTicking());
}

// The frames of the live views (the bars, the sung line) repaint only what they cover, and what the
// pill draws around them stays whole: the window shows what a full drawing of the pill shows.
TEST_F(CollapsedViewTest, LiveViewFramesLeaveThePillsOwnDrawingWhole) {
    make(Busy::Music);
    QImage art(64, 64, QImage::Format_ARGB32_Premultiplied);
    art.fill(QColor(220, 40, 90));
    // The artwork gives the pill its glow, checked below. The glow is drawn by the pill itself
    // around the live views, so it is what a careless partial repaint would damage.
    NowPlaying::shared().setArtwork(art);
    set("lyrics.enabled", true);
    set("lyrics.onPill", true);
    const LyricLine line{10, "Sing along with me", {}, {}, {}, {}};
    singing(line);
    ASSERT_TRUE(shown().showsLine);
    ASSERT_TRUE(shown().glow.isValid());
    ASSERT_TRUE(bars() && lyricView());
    // The window's pixels can be read back only once it is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pill));
    const auto onScreen = [&] {
        // Reads what the window shows, whereas pill.grab() paints everything afresh. Both are
        // converted to one format because QImage's comparison also looks at the format.
        return pill.screen()->grabWindow(pill.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage whole = onScreen();
    // The two ways must agree before any frame runs; otherwise a later difference would say
    // nothing about the frames.
    ASSERT_EQ(whole, pill.grab().toImage().convertToFormat(QImage::Format_ARGB32));

    for (double position : {10.8, 11.4, 12.0}) {
        bars()->frame();
        // The line as the model sings it: a full drawing brings the line view up to the model.
        NowPlaying::shared().setPosition(position);
        // The line view gets the model's state before the window is read. If it lagged behind, the
        // full drawing would advance it and the pictures would differ for that reason alone.
        lyricView()->setSung(NowPlaying::shared().sung(::now()));
        // Delivers the repaints the two views have asked for, so the window is read after they are
        // painted.
        QCoreApplication::processEvents();
        const QImage framed = onScreen();
        // Fails if a frame erased or failed to restore anything the pill draws beneath or beside
        // the live views.
        EXPECT_EQ(framed, pill.grab().toImage().convertToFormat(QImage::Format_ARGB32)) << position;
        // Only the live views' own areas changed.
        const QRegion live = QRegion(bars()->geometry()) + lyricView()->geometry();
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (!live.contains(QPoint(x, y)) && whole.pixel(x, y) != framed.pixel(x, y)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " changed outside the live views at " << position;
                    // One pixel is enough to fail; going on could report thousands of them.
                    return;
                }
    }
}
