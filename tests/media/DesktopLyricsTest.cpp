/*
 * Tests the desktop lyrics panel: when its window exists and where, how long it can be dragged,
 * what its view draws, and whether clicks pass through it on a real X server. The panel is reached
 * through static calls and outlives a single call, so the tests follow a change of settings with
 * sync(), and the fixture takes the panel down at the end. The view tests build a view of their
 * own and steer it through the shared NowPlaying.
 */
#include "media/DesktopLyrics.h"

#include "media/NowPlaying.h"
#include "platform/files/Defaults.h"
#include "platform/x11/X11.h"
#include "support/IslandFixture.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {

class DesktopLyricsTest : public IslandTest {
protected:
    // Runs before the base fixture is torn down, so set() still works and no panel is left for the
    // next test.
    ~DesktopLyricsTest() override {
        set("lyrics.desktop", false);
        DesktopLyrics::sync();
    }
};

TEST_F(DesktopLyricsTest, PanelFollowsBothSettingsAtItsDefaultPlace) {
    set("lyrics.desktop", true);
    DesktopLyrics::sync();
    EXPECT_FALSE(DesktopLyrics::window()); // synced lyrics are off
    set("lyrics.enabled", true);
    DesktopLyrics::sync();
    QWidget* w = DesktopLyrics::window();
    ASSERT_TRUE(w);
    const QScreen* s = QGuiApplication::primaryScreen();
    // Half of the 720 width is taken off the centre, and the 90 high panel ends 60 above the
    // bottom of the available area. QRect's bottom() is the last row inside, hence the + 1: with
    // an area from 0 to 799 the top is at 800 - 60 - 90 = 650.
    EXPECT_EQ(w->geometry(),
              QRect(s->geometry().center().x() - 360, s->availableGeometry().bottom() + 1 - 60 - 90, 720, 90));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    DesktopLyrics::sync();
    EXPECT_EQ(DesktopLyrics::window(), w); // not rebuilt
    // Moved away from its place so that the panel made after the next off and on can be told from
    // one that kept its position.
    w->move(10, 10);
    set("lyrics.enabled", false);
    DesktopLyrics::sync();
    EXPECT_FALSE(DesktopLyrics::window());
    set("lyrics.enabled", true);
    DesktopLyrics::sync();
    ASSERT_TRUE(DesktopLyrics::window());
    EXPECT_NE(DesktopLyrics::window()->pos(), QPoint(10, 10));
}

TEST_F(DesktopLyricsTest, UnlockLetsItBeDraggedFor15Seconds) {
    // With the settings still off there is no panel to unlock, and the user gets a message
    // instead.
    DesktopLyrics::unlock();
    NotchModel& shared = NotchModel::shared();
    ASSERT_TRUE(shared.hud());
    EXPECT_EQ(shared.hud()->text.value_or(QString()), "Turn on Synced Lyrics and Desktop Lyrics first");
    set("lyrics.desktop", true);
    set("lyrics.enabled", true);
    DesktopLyrics::sync();
    DesktopLyrics::unlock();
    EXPECT_TRUE(DesktopLyrics::takesInput());
    EXPECT_FALSE(DesktopLyrics::window()->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_EQ(shared.hud()->icon, "lock.open");
    // The two steps lie on either side of the limit, at 14.9 s and 15.1 s.
    time.clock.advance(14.9);
    EXPECT_TRUE(DesktopLyrics::takesInput());
    time.clock.advance(0.2);
    EXPECT_FALSE(DesktopLyrics::takesInput());
    EXPECT_TRUE(DesktopLyrics::window()->windowFlags() & Qt::WindowTransparentForInput);
}

TEST_F(DesktopLyricsTest, RowsByLayoutNothingWhilePausedOrBetweenLines) {
    music(true);
    NowPlaying::shared().setLyricLines(
        {LyricLine{10, "First line", {}, {}, {}, {}}, LyricLine{14, "Second line", {}, {}, {}, {}}});
    // 11 lies between the starts at 10 and 14, so the first line is the current one and the second
    // comes next.
    NowPlaying::shared().setPosition(11);
    DesktopLyricsView view;
    EXPECT_EQ(view.rows(), QStringList({"First line", "", "Second line"}));
    set("lyrics.desktopLayout", "Current Only");
    // The same view reads the new layout; the list keeps its three places, with the next line left
    // blank.
    EXPECT_EQ(view.rows(), QStringList({"First line", "", ""}));
    view.show();
    EXPECT_TRUE(view.ticking());
    // Pausing stops the ticking although the view is still shown, since there is nothing left to
    // draw.
    NowPlaying::shared().setPlaying(false);
    EXPECT_TRUE(view.rows().isEmpty());
    EXPECT_FALSE(view.ticking());
}

TEST_F(DesktopLyricsTest, WithoutACompositorOnlyTheSungRowsShow) {
    music(true);
    NowPlaying::shared().setLyricLines(
        {LyricLine{10, "First line", {}, {}, {}, {}}, LyricLine{14, "Second line", {}, {}, {}, {}}});
    NowPlaying::shared().setPosition(11);
    DesktopLyricsView view;
    view.resize(DesktopLyrics::kWidth, DesktopLyrics::kHeight);
    const QRegion drawn = view.drawnRegion();
    ASSERT_FALSE(drawn.isEmpty());
    // The glyphs and their outline, centred: far less than the panel, none of its corners.
    const QRect box = drawn.boundingRect();
    // The region is in the view's own coordinates, so it can be compared with rect() directly.
    EXPECT_TRUE(view.rect().contains(box));
    EXPECT_NEAR(box.center().x(), view.width() / 2, 3);
    EXPECT_FALSE(drawn.contains(QPoint(2, 2)));
    EXPECT_FALSE(drawn.contains(QPoint(view.width() - 3, view.height() - 3)));
    qint64 area = 0;
    // The rectangles of a QRegion do not overlap, so their sum is the exact area. For a panel of
    // 720 by 90 the limit is 64800 / 4 = 16200 pixels.
    for (const QRect& r : drawn) area += qint64(r.width()) * r.height();
    EXPECT_LT(area, qint64(view.width()) * view.height() / 4);
    NowPlaying::shared().setPlaying(false);
    EXPECT_TRUE(view.drawnRegion().isEmpty());
}

TEST(PeerDesktopLyricsX11, ClicksPassThroughToTheWindowBelow) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    // The DISABLED_ prefix keeps an ordinary run from starting the inner test; it is named here to
    // run in the child.
    LUMBRA_RUN_IN_X11_CHILD("PeerDesktopLyricsX11.DISABLED_InsideX");
}

// Counts the presses a window gets.
class Below : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Counts the presses that reach any widget of a window.
class PanelPresses : public QObject {
public:
    // Installed on the application, the filter sees the events of all its objects on this thread,
    // so the panel's child widgets need no filters of their own.
    explicit PanelPresses(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PanelPresses() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return false;
        // Qt hands a press to the native window first and then to a widget in it, so one click can
        // count more than once; the test therefore asks for more than zero, not for one.
        if (o == m_window->windowHandle() || (o->isWidgetType() && static_cast<QWidget*>(o)->window() == m_window))
            ++count;
        // Lets the press go on to its receiver, so that counting changes nothing.
        return false;
    }

private:
    QWidget* m_window;
};

TEST(PeerDesktopLyricsX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (!X11::available()) {
        std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
        return;
    }
    Defaults::shared().set("lyrics.desktop", true);
    Defaults::shared().set("lyrics.enabled", true);
    DesktopLyrics::sync();
    QWidget* panel = DesktopLyrics::window();
    ASSERT_TRUE(panel);
    Below below;
    // 50 pixels larger on each side, which leaves a margin that the panel does not cover; the
    // point to compare with is taken from it.
    below.setGeometry(panel->geometry().adjusted(-50, -50, 50, 50));
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    panel->raise();
    // Kept above other windows, so once both are shown the panel is over the window below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QPoint centre = panel->geometry().center();
    // Nothing is sung: nothing of the panel covers the window below.
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    const QPoint beside = below.geometry().topLeft() + QPoint(10, 10);
    // Equal colours at the centre and in the margin mean that the window below shows through at
    // the centre. The wait gives the server time to paint.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.pixel(centre) == probe.pixel(beside); }, 3000))
        << std::hex << probe.pixel(centre) << " over " << probe.pixel(beside);
    // execute() blocks until the tool has exited; the click is then delivered while the wait below
    // runs the event loop.
    ASSERT_EQ(QProcess::execute("xdotool",
                                {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"}),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.presses == 1; }, 3000))
        << "the click did not reach the window below";
    DesktopLyrics::unlock();
    // Unlocked without a compositor it shows whole, so there is something to drag.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (probe.pixel(centre) & 0xFFFFFF) == 0; }, 3000))
        << std::hex << probe.pixel(centre);
    // X delivers a press to one window only: once the panel has it, the window below never will.
    PanelPresses panelPresses(panel);
    // The pointer still rests at the centre of the panel from the first command, so no move is
    // needed.
    ASSERT_EQ(QProcess::execute("xdotool", {"click", "1"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelPresses.count > 0; }, 3000)) << "the panel did not get the click";
    EXPECT_EQ(below.presses, 1) << "an unlocked panel takes the click";
}

} // namespace
