// The now-playing and note widgets over fake feeds: what they show for each state of their model,
// that they follow the model at once, and that the blurred background is made once per artwork.
#include "app/DesktopWidgetViews.h"
#include "platform/files/Defaults.h"
#include "quicktools/notes/Notes.h"
#include "ui/ArtworkView.h"
#include "ui/Bar.h"
#include "ui/Look.h"
#include "ui/PeekButton.h"
#include "widgets/ClampedText.h"
#include "widgets/NotesWidget.h"
#include "widgets/NowPlayingWidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A feed over a reading the test changes, with a button that tells the widget to redraw.
struct FakePlayer : QObject {
    NowPlayingFeed::Reading state;
    QStringList sent;
    std::function<void()> publish;
    NowPlayingFeed feed() {
        NowPlayingFeed f;
        f.read = [this] { return state; };
        f.previous = [this] { sent << "previous track"; };
        f.playPause = [this] { sent << "playpause"; };
        f.next = [this] { sent << "next track"; };
        f.subscribe = [this](QObject*, std::function<void()> changed) { publish = std::move(changed); };
        return f;
    }
    void change(const std::function<void(NowPlayingFeed::Reading&)>& edit) {
        edit(state);
        if (publish) publish();
    }
};

QImage square(const QColor& color) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(NowPlayingWidget, NothingPlayedYet) {
    FakePlayer player;
    NowPlayingWidget w(player.feed());
    w.resize(364, 170);
    w.show();
    EXPECT_EQ(w.headingText(), "PAUSED");
    EXPECT_EQ(w.titleText(), "Not Playing");
    EXPECT_EQ(w.artistText(), "");
    EXPECT_DOUBLE_EQ(w.barValue(), 0);
    EXPECT_EQ(w.playButton()->symbol(), "play.fill");
    EXPECT_EQ(w.playButton()->toolTip(), "Play");
    EXPECT_TRUE(w.artworkView()->image().isNull());
    EXPECT_EQ(w.blurs(), 0);
    // The red-to-purple gradient under the dark veil: reddish at the top left, darker purple at the
    // bottom right.
    QImage shot(w.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    w.QWidget::render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QColor topLeft = shot.pixelColor(30, 8), bottomRight = shot.pixelColor(340, 160);
    EXPECT_GT(topLeft.red(), topLeft.blue());
    EXPECT_GT(topLeft.red(), bottomRight.red());
    EXPECT_NEAR(bottomRight.red(), 0.45 * 0.7 * 255, 12);
}

TEST(NowPlayingWidget, ProgressAndWords) {
    struct Case {
        double position, duration, progress;
    };
    // A live stream (duration 0) never fills; beyond the end the bar is full (the bar limits it).
    const Case cases[] = {{30, 120, 0.25}, {50, 0, 0}, {0, 0, 0}, {200, 100, 2}, {-5, 100, -0.05}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NowPlayingWidget::progress(c.position, c.duration), c.progress) << c.position;
        FakePlayer player;
        player.state.position = c.position;
        player.state.duration = c.duration;
        NowPlayingWidget w(player.feed());
        EXPECT_DOUBLE_EQ(Bar::clamped(w.barValue()), std::clamp(c.progress, 0.0, 1.0)) << c.position;
    }
    EXPECT_EQ(NowPlayingWidget::heading(true), "Now Playing");
    EXPECT_EQ(NowPlayingWidget::heading(false), "Paused");
    EXPECT_EQ(NowPlayingWidget::shownTitle(""), "Not Playing");
    EXPECT_EQ(NowPlayingWidget::shownTitle("Song"), "Song");
}

TEST(NowPlayingWidget, LongTitleTakesTwoLinesAndTheButtonsSendCommands) {
    FakePlayer player;
    player.state.title = "A title long enough to need a third line in a widget this narrow, and then some more";
    NowPlayingWidget w(player.feed());
    w.resize(364, 170);
    w.show();
    QCoreApplication::processEvents();
    const QStringList lines = w.titleView()->shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));

    w.previousButton()->click();
    w.playButton()->click();
    w.nextButton()->click();
    EXPECT_EQ(player.sent, QStringList({"previous track", "playpause", "next track"}));
    EXPECT_EQ(w.previousButton()->toolTip(), "Previous");
    EXPECT_EQ(w.nextButton()->toolTip(), "Next");

    // The button follows the model's playing state.
    player.change([](auto& s) { s.playing = true; });
    EXPECT_EQ(w.playButton()->symbol(), "pause.fill");
    EXPECT_EQ(w.playButton()->toolTip(), "Pause");
    EXPECT_EQ(w.headingText(), "NOW PLAYING");
}

TEST(NowPlayingWidget, TheBackgroundIsBlurredOncePerArtwork) {
    FakePlayer player;
    player.state.artwork = square(Qt::blue);
    NowPlayingWidget w(player.feed());
    w.resize(364, 170);
    w.show();
    w.grab();
    EXPECT_EQ(w.blurs(), 1);
    const int first = w.blurs();
    // Position updates come several times a second: none of them blurs again.
    for (int i = 0; i < 20; ++i) player.change([i](auto& s) { s.position = i; });
    w.grab();
    EXPECT_EQ(w.blurs(), first);
    // A new artwork changes the tile and the background in the same render.
    const QImage red = square(Qt::red);
    player.change([&](auto& s) { s.artwork = red; });
    w.grab();
    EXPECT_EQ(w.blurs(), first + 1);
    EXPECT_EQ(w.artworkView()->image().cacheKey(), red.cacheKey());
    QImage shot(w.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    w.QWidget::render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QColor middle = shot.pixelColor(300, 20);
    EXPECT_GT(middle.red(), 100);
    EXPECT_LT(middle.blue(), 40);
}

TEST(NowPlayingWidget, SaturationMovesColoursAwayFromGrey) {
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(128, 128, 128, 255)); // grey stays grey
    image.setPixel(1, 0, qRgba(150, 100, 100, 255));
    const QImage out = NowPlayingWidget::saturated(image, 1.4);
    EXPECT_EQ(out.pixel(0, 0), qRgba(128, 128, 128, 255));
    const QRgb p = out.pixel(1, 0);
    EXPECT_GT(qRed(p), 150);
    EXPECT_LT(qGreen(p), 100);
    EXPECT_EQ(qAlpha(p), 255);
}

namespace {

struct FakeNote {
    QString text;
    std::function<void()> publish;
    NoteFeed feed() {
        NoteFeed f;
        f.text = [this] { return text; };
        f.subscribe = [this](QObject*, std::function<void()> changed) { publish = std::move(changed); };
        return f;
    }
};

} // namespace

TEST(NotesWidget, HintNoteAndSixLines) {
    struct Case {
        QString text;
        bool hint;
        qsizetype lines;
        bool ellipsis;
    };
    const QString ten = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten";
    // The hint takes two lines at this width.
    const Case cases[] = {{"", true, 2, false},
                          {"   ", false, 1, false},
                          {"a short note", false, 1, false},
                          {ten, false, 6, true},
                          {"one\ntwo\nthree\nfour\nfive\nsix", false, 6, false}};
    for (const Case& c : cases) {
        FakeNote note{c.text, {}};
        NotesWidget w(note.feed());
        w.resize(170, 170);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.showsHint(), c.hint) << c.text.toStdString();
        EXPECT_EQ(w.page()->text(), c.hint ? NotesWidget::hint() : c.text);
        EXPECT_EQ(w.page()->color(), c.hint ? Look::secondaryText() : Look::primaryText());
        const QStringList lines = w.page()->shownLines();
        EXPECT_EQ(lines.size(), c.lines) << c.text.toStdString();
        EXPECT_EQ(!lines.isEmpty() && lines.last().endsWith(QChar(0x2026)), c.ellipsis) << c.text.toStdString();
        if (c.ellipsis) EXPECT_TRUE(lines.last().startsWith("six"));
        // The page lies under the yellow bar and inside the widget.
        EXPECT_GE(w.bar()->height(), NotesWidget::kBarHeight);
        EXPECT_GE(w.page()->geometry().top(), w.bar()->geometry().bottom() + 14);
        EXPECT_LE(w.page()->geometry().bottom(), 170 - 14);
    }
}

TEST(NotesWidget, FollowsTheScratchNoteAtOnce) {
    // Over the real model, as the composition root wires it.
    Notes notes(Defaults::shared());
    NotesWidget w(noteFeed(notes));
    EXPECT_TRUE(w.showsHint());
    notes.setText("Typed on Home");
    EXPECT_FALSE(w.showsHint());
    EXPECT_EQ(w.page()->text(), "Typed on Home");
    notes.setText("");
    EXPECT_TRUE(w.showsHint());
}
