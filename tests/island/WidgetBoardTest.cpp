// The widget board of the "51" snapshot: every entry of its table at its size, the row of small
// widgets over the grid of four columns, and the scene's own set-up around it.
#include "island/WidgetBoard.h"

#include "app/DesktopWidgetViews.h"
#include "app/DiagnosticRuns.h"
#include "diagnostics/Snapshot.h"
#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
#include "platform/files/Defaults.h"
#include "scenes/SceneLists.h"
#include "timer/Countdown.h"
#include "widgets/DesktopWidget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetBoard::Entry;
using WidgetBoard::Place;

// The board as it stands once every widget view is there, in its order.
const QList<Entry> kFullBoard{
    {"clock", Place::Row, {170, 170}},       {"digitalClock", Place::Row, {170, 170}},
    {"calendar", Place::Row, {170, 170}},    {"sun", Place::Row, {170, 170}},
    {"system", Place::Row, {170, 170}},      {"activity", Place::Row, {170, 170}},
    {"timer", Place::Row, {170, 170}},       {"notes", Place::Row, {170, 170}},
    {"worldClock", Place::Grid, {364, 170}}, {"weather", Place::Grid, {364, 170}},
    {"nowPlaying", Place::Grid, {364, 170}}, {"reminders", Place::Grid, {364, 170}},
    {"stocks", Place::Grid, {364, 170}},     {"batteries", Place::Grid, {364, 170}},
    {"screenTime", Place::Grid, {364, 170}}, {"month", Place::Grid, {364, 382}},
};

QRect in(const QWidget* w, const QWidget* root) { return {w->mapTo(root, QPoint()), w->size()}; }

QList<DesktopWidget*> views(const QWidget* root) {
    QList<DesktopWidget*> out;
    for (DesktopWidget* w : root->findChildren<DesktopWidget*>()) out << w;
    return out;
}

DesktopWidget* view(const QWidget* root, const QString& id) {
    for (DesktopWidget* w : views(root))
        if (w->id() == id) return w;
    return nullptr;
}

} // namespace

TEST(WidgetBoard, TheFullBoardIs1498By750) {
    registerDesktopWidgets();
    std::unique_ptr<QWidget> page(WidgetBoard::make(kFullBoard));
    page->resize(1580, 1000);
    page->show();
    QCoreApplication::processEvents();
    const QWidget* board = view(page.get(), "clock")->parentWidget();
    EXPECT_EQ(board->size(), QSize(1498, 750));
    EXPECT_EQ(in(board, page.get()).center(), page->rect().center());
    ASSERT_EQ(views(page.get()).size(), 16);
    // The small row: 8 × 170 and 7 gaps of 14, centred over the grid.
    const QRect clock = in(view(page.get(), "clock"), board), notes = in(view(page.get(), "notes"), board);
    EXPECT_EQ(clock.top(), 0);
    EXPECT_EQ(notes.right() - clock.left() + 1, 8 * 170 + 7 * 14);
    EXPECT_EQ(clock.left(), (1498 - 1458) / 2);
    // The grid: four columns 364 wide and 14 apart, the month in the second row's last column.
    const QRect world = in(view(page.get(), "worldClock"), board), reminders = in(view(page.get(), "reminders"), board);
    const QRect stocks = in(view(page.get(), "stocks"), board), month = in(view(page.get(), "month"), board);
    EXPECT_EQ(world.topLeft(), QPoint(0, 170 + 14));
    EXPECT_EQ(reminders.right(), 1497);
    EXPECT_EQ(stocks.left(), 0);
    // A row is as tall as its tallest widget; the others sit in its middle.
    EXPECT_EQ(month.top() - world.bottom() - 1, 14);
    EXPECT_EQ(stocks.center().y(), month.center().y());
    EXPECT_EQ(month.size(), QSize(364, 382));
    EXPECT_EQ(month.bottom(), 749);
    EXPECT_EQ(month.left(), 3 * (364 + 14));
    // Nothing of the board overlaps.
    const QList<DesktopWidget*> all = views(page.get());
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(in(all[i], board).intersects(in(all[j], board)))
                << all[i]->id().toStdString() << " / " << all[j]->id().toStdString();
}

TEST(WidgetBoard, EveryWidgetOfTheTableHasItsViewAndNoPhoto) {
    registerDesktopWidgets();
    std::unique_ptr<QWidget> page(WidgetBoard::make());
    for (const Entry& e : WidgetBoard::entries()) {
        const DesktopWidget* w = view(page.get(), e.id);
        ASSERT_TRUE(w) << e.id;
        EXPECT_EQ(w->size(), e.size) << e.id;
        EXPECT_STRNE(w->content()->metaObject()->className(), "QWidget") << e.id;
        EXPECT_STRNE(w->content()->metaObject()->className(), "PhotoWidget") << e.id;
    }
    EXPECT_FALSE(view(page.get(), "photo"));
    // The table keeps the board's order.
    QStringList ids;
    for (const Entry& e : WidgetBoard::entries()) ids << e.id;
    QStringList expected;
    for (const Entry& e : kFullBoard)
        if (ids.contains(e.id)) expected << e.id;
    EXPECT_EQ(ids, expected);
}

// The scene clears the lock-screen keys the scenes before it set, shows the board and leaves the
// countdown stopped.
TEST(WidgetBoard, TheSceneClearsTheLockScreenKeysAndStopsTheTimer) {
    SnapshotSession session(DiagnosticRuns::snapshotStage(), Snapshot::windowSize(QString("51")));
    Defaults& d = Defaults::shared();
    d.set("lockScreen.layout", "Single Strip");
    d.set("lockScreen.card.activity", true);
    d.set("lockScreen.card.worldClock", true);
    Countdown::shared().begin(1500);
    ASSERT_TRUE(Countdown::shared().running());
    const QList<Snapshot::Scene> run = Snapshot::select(Snapshot::scenes(), QString("51"));
    ASSERT_EQ(run.size(), 1);
    ASSERT_EQ(run.first().name, "51-desktop-widgets");
    const QImage image = session.play(run.first());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(1580, 1000));
    EXPECT_FALSE(Snapshot::isFlat(image));
    for (const char* key : {"lockScreen.layout", "lockScreen.card.activity", "lockScreen.card.worldClock"})
        EXPECT_FALSE(d.hasStored(key)) << key;
    EXPECT_FALSE(Countdown::shared().running());
    EXPECT_FALSE(Countdown::shared().paused());
    EXPECT_EQ(views(&session.window()).size(), WidgetBoard::entries().size());
}
