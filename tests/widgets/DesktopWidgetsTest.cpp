#include "widgets/DesktopWidgets.h"
#include "app/DesktopWidgetViews.h"
#include "app/Services.h"
#include "platform/files/Defaults.h"
#include "widgets/DesktopWidget.h"
#include "widgets/PhotoWidget.h"
#include "widgets/StatusWidgets.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSet>

#include <QTest>
#include <gtest/gtest.h>

namespace {

QHash<QString, QRect> laidOut(const QRect& visible, const QSet<QString>& on) {
    QHash<QString, QRect> frames;
    for (const DesktopWidgets::Placement& p :
         DesktopWidgets::layout(visible, [&on](const QString& id) { return on.contains(id); }))
        frames.insert(p.id, p.frame);
    return frames;
}

void setOn(const QString& id, bool on) { Defaults::shared().set(DesktopWidgets::settingKey(id), on); }

void closeAll() {
    for (const DesktopWidgets::Entry& e : DesktopWidgets::all()) setOn(QLatin1String(e.id), false);
    DesktopWidgets::sync();
}

} // namespace

// The visible area from (0, 0) to (1440, 875); tops measured downwards from the area's top.
TEST(DesktopWidgetsLayout, FillsColumnsFromTheTopRight) {
    const QRect visible(0, 0, 1440, 875);
    struct Case {
        QSet<QString> on;
        QHash<QString, QRect> frames;
    };
    const Case cases[] = {
        {{"clock", "month"}, {{"clock", QRect(1250, 20, 170, 170)}, {"month", QRect(1056, 206, 364, 382)}}},
        // The month widget does not fit below the calendar and opens a second column.
        {{"clock", "digitalClock", "worldClock", "calendar", "month"},
         {{"clock", QRect(1250, 20, 170, 170)},
          {"digitalClock", QRect(1250, 206, 170, 170)},
          {"worldClock", QRect(1056, 392, 364, 170)},
          {"calendar", QRect(1250, 578, 170, 170)},
          {"month", QRect(676, 20, 364, 382)}}},
        // A switched-off widget between two others leaves no gap.
        {{"clock", "worldClock"}, {{"clock", QRect(1250, 20, 170, 170)}, {"worldClock", QRect(1056, 206, 364, 170)}}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(laidOut(visible, c.on), c.frames);
}

// Every widget on, on a 1920 × 1080 screen with the closed island's band at its top centre: the
// third column reaches the middle, and its first widget goes below the island, not under it.
TEST(DesktopWidgetsLayout, KeepsClearOfTheIsland) {
    const QRect screen(0, 0, 1920, 1080);
    const QRect band = DesktopWidgets::islandBand(QRectF(screen), QSizeF(185, 32));
    EXPECT_EQ(band, QRect(730, 0, 460, 38));
    QSet<QString> every;
    for (const DesktopWidgets::Entry& e : DesktopWidgets::all()) every << QLatin1String(e.id);
    QList<DesktopWidgets::Placement> placed = DesktopWidgets::layout(
        screen, [&every](const QString& id) { return every.contains(id); }, band);
    ASSERT_EQ(placed.size(), every.size());
    QHash<QString, QRect> frames;
    for (const DesktopWidgets::Placement& p : placed) {
        EXPECT_FALSE(p.frame.intersects(band)) << p.id.toStdString();
        frames.insert(p.id, p.frame);
    }
    // The reminders open the third column (right edge 1140), 16 below the band.
    EXPECT_EQ(frames.value("reminders"), QRect(776, 54, 364, 170));
    // The rest of that column follows it without a gap.
    EXPECT_EQ(frames.value("notes"), QRect(970, 240, 170, 170));
    // So does the second column, which reaches the band's edge; the first keeps the top margin.
    EXPECT_EQ(frames.value("month"), QRect(1156, 54, 364, 382));
    EXPECT_EQ(frames.value("clock"), QRect(1730, 20, 170, 170));
    // No two widgets overlap.
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].frame.intersects(placed[j].frame))
                << placed[i].id.toStdString() << " " << placed[j].id.toStdString();
    // Without a band nothing changes.
    EXPECT_EQ(DesktopWidgets::layout(screen, [&every](const QString& id) { return every.contains(id); }).value(8).frame,
              QRect(776, 20, 364, 170));
}

TEST(DesktopWidgetsLayout, FollowsTheAreaOrigin) {
    // A top panel of 30 and a second display to the left: the column keeps to the area.
    EXPECT_EQ(laidOut(QRect(-1920, 30, 1920, 1050), {"photo"}).value("photo"), QRect(-190, 50, 170, 170));
}

TEST(DesktopWidgetsLayout, KeptFrameOnlyOnAScreen) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    EXPECT_EQ(DesktopWidgets::keptFrame("300,400,170,170", {170, 170}, screens), QRect(300, 400, 170, 170));
    // The size is the widget's own, whatever was stored.
    EXPECT_EQ(DesktopWidgets::keptFrame("300,400,10,10", {364, 170}, screens), QRect(300, 400, 364, 170));
    // A display unplugged since: the frame lies on no screen.
    EXPECT_EQ(DesktopWidgets::keptFrame("2500,400,170,170", {170, 170}, screens), std::nullopt);
    EXPECT_EQ(DesktopWidgets::keptFrame("", {170, 170}, screens), std::nullopt);
    EXPECT_EQ(DesktopWidgets::keptFrame("a,b,c,d", {170, 170}, screens), std::nullopt);
}

class DesktopWidgetsSync : public ::testing::Test {
protected:
    void SetUp() override { registerDesktopWidgets(); }
    void TearDown() override { closeAll(); }
    static QRect visible() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(DesktopWidgetsSync, OpensAndClosesWithTheSwitches) {
    for (const char* id : {"clock", "system", "batteries", "timer", "photo"}) setOn(id, true);
    DesktopWidgets::sync();
    QHash<QString, QRect> expected = laidOut(visible(), {"clock", "system", "batteries", "timer", "photo"});
    ASSERT_EQ(DesktopWidgets::windows().size(), 5);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QWidget* w = DesktopWidgets::windows().value(it.key());
        ASSERT_TRUE(w) << it.key().toStdString();
        EXPECT_EQ(w->geometry(), it.value()) << it.key().toStdString();
        EXPECT_TRUE(w->isVisible());
    }
    // Another sync leaves shown windows alone.
    QWidget* clock = DesktopWidgets::windows().value("clock");
    DesktopWidgets::sync();
    EXPECT_EQ(DesktopWidgets::windows().value("clock"), clock);

    setOn("system", false);
    DesktopWidgets::sync();
    EXPECT_FALSE(DesktopWidgets::windows().contains("system"));
    for (auto it = DesktopWidgets::windows().cbegin(); it != DesktopWidgets::windows().cend(); ++it)
        EXPECT_TRUE(Defaults::shared().boolValue(DesktopWidgets::settingKey(it.key()))) << it.key().toStdString();
    // The others stay where they were; the gap is filled only by new windows.
    EXPECT_EQ(DesktopWidgets::windows().value("timer")->geometry(), expected.value("timer"));
}

TEST_F(DesktopWidgetsSync, AMovedWidgetComesBackWhereItWas) {
    Defaults::shared().remove(DesktopWidgets::frameKey("clock"));
    setOn("clock", true);
    DesktopWidgets::sync();
    QWidget* w = DesktopWidgets::windows().value("clock");
    ASSERT_TRUE(w);
    const QPoint moved = visible().topLeft() + QPoint(40, 60);
    // Moves no drag began are not the user's (the window manager's, a window made anew): nothing
    // is stored, not even when the widget closes, which stores a place still waiting.
    w->move(moved + QPoint(300, 0));
    QCoreApplication::processEvents();
    setOn("clock", false);
    DesktopWidgets::sync();
    EXPECT_FALSE(Defaults::shared().contains(DesktopWidgets::frameKey("clock")));
    setOn("clock", true);
    DesktopWidgets::sync();
    w = DesktopWidgets::windows().value("clock");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->geometry(), laidOut(visible(), {"clock"}).value("clock"));
    // The user presses on the widget and it moves: the place is stored once the widget rests.
    auto* content = w->findChild<DesktopWidget*>();
    ASSERT_TRUE(content);
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(80, 80));
    w->move(moved);
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(80, 80));
    const QString expected = DesktopWidgets::frameText(QRect(moved, QSize(170, 170)));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Defaults::shared().stringOr(DesktopWidgets::frameKey("clock"), QString()) == expected; }, 3000));
    EXPECT_EQ(Defaults::shared().stringOr(DesktopWidgets::frameKey("clock"), QString()), expected);
    setOn("clock", false);
    DesktopWidgets::sync();
    setOn("clock", true);
    DesktopWidgets::sync();
    ASSERT_TRUE(DesktopWidgets::windows().value("clock"));
    EXPECT_EQ(DesktopWidgets::windows().value("clock")->pos(), moved);
}

TEST_F(DesktopWidgetsSync, AKeptFrameOffEveryScreenIsIgnored) {
    Defaults::shared().set(DesktopWidgets::frameKey("timer"), "-9000,-9000,170,170");
    setOn("timer", true);
    DesktopWidgets::sync();
    ASSERT_TRUE(DesktopWidgets::windows().value("timer"));
    EXPECT_EQ(DesktopWidgets::windows().value("timer")->geometry(), laidOut(visible(), {"timer"}).value("timer"));
}

TEST_F(DesktopWidgetsSync, RemoveWidgetSwitchesItsRowOff) {
    setOn("photo", true);
    setOn("clock", true);
    DesktopWidgets::sync();
    DesktopWidget photo("photo");
    DesktopWidget clock("clock");
    std::unique_ptr<QMenu> photoMenu(photo.menu(nullptr));
    std::unique_ptr<QMenu> clockMenu(clock.menu(nullptr));
    ASSERT_EQ(photoMenu->actions().size(), 2);
    EXPECT_EQ(photoMenu->actions()[0]->text(), QString("Choose Photo or Folder…"));
    EXPECT_EQ(photoMenu->actions()[1]->text(), QString("Remove Widget"));
    ASSERT_EQ(clockMenu->actions().size(), 1);
    EXPECT_EQ(clockMenu->actions()[0]->text(), QString("Remove Widget"));
    photoMenu->actions()[1]->trigger();
    EXPECT_FALSE(Defaults::shared().boolValue("widget.photo"));
    DesktopWidgets::sync();
    EXPECT_FALSE(DesktopWidgets::windows().contains("photo"));
    EXPECT_TRUE(DesktopWidgets::windows().contains("clock"));
}

TEST_F(DesktopWidgetsSync, ContentById) {
    struct Case {
        const char* id;
        const char* className;
    };
    const Case cases[] = {
        {"clock", "ClockWidget"},           {"digitalClock", "DigitalClockWidget"},
        {"worldClock", "WorldClockWidget"}, {"batteries", "BatteriesWidget"},
        {"system", "SystemWidget"},         {"timer", "TimerWidget"},
        {"photo", "PhotoWidget"},           {"somethingElse", "PhotoWidget"},
        {"calendar", "CalendarWidget"},     {"month", "MonthWidget"},
        {"reminders", "RemindersWidget"},   {"nowPlaying", "NowPlayingWidget"},
        {"notes", "NotesWidget"},           {"stocks", "StocksWidget"},
        {"screenTime", "ScreenTimeWidget"}, {"activity", "ActivityWidget"},
    };
    for (const Case& c : cases) {
        DesktopWidget w(c.id);
        EXPECT_STREQ(w.content()->metaObject()->className(), c.className) << c.id;
    }
}

// The tick samples the statistics every other second exactly while a system window is open.
TEST_F(DesktopWidgetsSync, TheTickSeesTheSystemWindow) {
    const Services::Sources sources = Services::Sources::standard();
    EXPECT_FALSE(sources.systemWidgetShown());
    setOn("system", true);
    DesktopWidgets::sync();
    EXPECT_TRUE(sources.systemWidgetShown());
    setOn("system", false);
    DesktopWidgets::sync();
    EXPECT_FALSE(sources.systemWidgetShown());
}
