// Home scenes: the look of a name, the picked list under "home.shortcuts", the tile, the Home
// Controls tab and the home card, over a runner stand-in that records what it was asked to run.
#include "home/HomeControls.h"
#include "home/HomeControlsCard.h"
#include "home/HomeControlsTab.h"
#include "home/HomeTile.h"
#include "home/TileGrid.h"
#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"
#include "ui/Spinner.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fake holds the state that the widgets under test read back through names() and running().
// Nothing in it changes by itself: load() only counts, so a case decides when a list arrives.
class FakeRunner : public SceneRunner {
public:
    QStringList names() const override { return listed; }
    std::optional<QString> running() const override { return now; }
    void load() override { ++loads; }
    // A run is noted but `now` stays as it was, so a click alone sets no tile spinning; a case has
    // to call setRunning() for that.
    void run(const QString& name) override { ran << name; }

    // The field is set before the signal goes out, because a slot that calls names() during the
    // emit must already see the new list. Assigning `listed` directly is silent and suits only the
    // time before a widget exists.
    void list(const QStringList& names) {
        listed = names;
        emit namesChanged();
    }
    // std::nullopt means that nothing runs. As in list(), the value is stored first so that a slot
    // reading running() gets the new one.
    void setRunning(std::optional<QString> name) {
        now = std::move(name);
        emit runningChanged();
    }

    QStringList listed;
    std::optional<QString> now;
    int loads = 0;
    QStringList ran;
};

struct HomeControlsTest : ::testing::Test {
    // Taken while the fixture is being built, so before the test body can write anything. The
    // store is one shared object, and without the restore in TearDown() one case's picks would
    // leak into the next.
    QVariantMap stored = Defaults::shared().snapshot();
    FakeRunner runner;
    void TearDown() override { Defaults::shared().restore(stored); }
    // Writes the stored form directly, one name to a line, without going through toggle(). A case
    // can thereby start from picks that the runner does not list.
    static void pick(const QStringList& names) { Defaults::shared().set(HomeControls::kKey, names.join('\n')); }
    // The fallback keeps an absent key apart from a key that holds an empty text, which would
    // otherwise both read as "".
    static QString storedText() { return Defaults::shared().stringOr(HomeControls::kKey, "<none>"); }
};

} // namespace

// The table is searched from the top and the first hit wins, so the order of its rows is part of
// the behaviour. "Back Door" holds both "door" and the "ac" of "Back", and gets the lock because
// that row comes earlier. A name without any keyword, the empty one included, gets the indigo
// stack.
TEST(HomeControlsLook, KeywordsPickTheFirstMatchingRowInTableOrder) {
    const struct {
        const char* name;
        const char* icon;
        NamedColor color;
    } cases[] = {
        {"Living Room Lights", "lightbulb.fill", NamedColor::Yellow},
        {"Good Night", "moon.fill", NamedColor::Indigo},
        {"Bedroom Lamp", "lightbulb.fill", NamedColor::Yellow},   // row 1 before row 6
        {"Back Door", "lock.fill", NamedColor::Green},            // "door" before the "ac" of row 5
        {"Snack Time", "thermometer.medium", NamedColor::Orange}, // "ac" inside a word
        {"Relax", "square.stack.3d.up.fill", NamedColor::Indigo},
        {"MOVIE TV", "tv.fill", NamedColor::Blue}, // case does not matter
        {"Open Garage", "car.fill", NamedColor::Gray},
        {"Close the Blinds", "blinds.horizontal.closed", NamedColor::Teal},
        {"Leave Work", "house.fill", NamedColor::Orange},
        {"Leaving", "square.stack.3d.up.fill", NamedColor::Indigo}, // "leave" is not inside "leaving"
        {"Party Speakers", "hifispeaker.fill", NamedColor::Pink},
        {"", "square.stack.3d.up.fill", NamedColor::Indigo},
    };
    for (const auto& c : cases) {
        const SceneLook look = HomeControls::look(c.name);
        EXPECT_EQ(look.icon, c.icon) << c.name;
        EXPECT_EQ(look.color, c.color) << c.name;
    }
}

// Traced through the stored text: A then B gives "A\nB", toggling A again leaves "B", and toggling
// B leaves an empty text. The key is then still there but holds no names, and chosen() must read
// that as nothing picked.
TEST_F(HomeControlsTest, TogglePicksAtTheEndAndUnpicksTheFirstOccurrence) {
    Defaults::shared().remove(HomeControls::kKey);
    EXPECT_TRUE(HomeControls::chosen().isEmpty());
    HomeControls::toggle("A");
    HomeControls::toggle("B");
    EXPECT_EQ(storedText(), "A\nB");
    HomeControls::toggle("A");
    EXPECT_EQ(storedText(), "B");
    HomeControls::toggle("B");
    EXPECT_EQ(storedText(), "");
    EXPECT_TRUE(HomeControls::chosen().isEmpty());
}

TEST_F(HomeControlsTest, BlankLinesInTheStoredTextAreNoNames) {
    Defaults::shared().set(HomeControls::kKey, "\nGood Night\n\n\nMorning\n");
    EXPECT_EQ(HomeControls::chosen(), (QStringList{"Good Night", "Morning"}));
    // The toggle writes back the names it parsed, not the old text with one line cut out, so the
    // blank lines go too and just "Morning" is left.
    HomeControls::toggle("Good Night");
    EXPECT_EQ(storedText(), "Morning");
}

TEST_F(HomeControlsTest, ATileRunsItsNameAndSpinsWhileThatNameRuns) {
    HomeTile tile("Living Room Lights", false, runner);
    // The tile stands alone with no layout to size it, so the case applies the height for its
    // width by hand.
    tile.resize(160, tile.heightForWidth(160));
    // isVisible() is true only for a widget whose parents are shown too. Without this call the
    // later check that the spinner appears could not pass.
    tile.show();
    EXPECT_EQ(tile.look().icon, "lightbulb.fill");
    EXPECT_GE(tile.height(), 92);
    EXPECT_EQ(tile.badgeRect().size(), QSize(34, 34));
    auto* spinner = tile.findChild<Spinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisible());

    QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.rect().center());
    EXPECT_EQ(runner.ran, QStringList{"Living Room Lights"});

    // Every tile hears runningChanged, whichever name it is about, so a tile must compare the
    // running name with its own before it spins.
    runner.setRunning("Good Night"); // another tile's run
    EXPECT_FALSE(tile.runningShown());
    EXPECT_FALSE(spinner->isVisible());
    runner.setRunning("Living Room Lights");
    EXPECT_TRUE(tile.runningShown());
    EXPECT_TRUE(spinner->isVisible());
    // The spinner's geometry is compared with badgeRect() directly, so both have to be in the
    // tile's own coordinates.
    EXPECT_TRUE(tile.badgeRect().contains(spinner->geometry().center()));
    runner.setRunning(std::nullopt);
    EXPECT_FALSE(spinner->isVisible());

    HomeTile compact("Good Night", true, runner);
    EXPECT_EQ(compact.badgeRect().size(), QSize(26, 26));
    EXPECT_GE(compact.heightForWidth(100), 64);
    // Both tiles are asked for the same width, so the difference in height comes from the compact
    // look and not from the room given.
    EXPECT_LT(compact.heightForWidth(100), tile.heightForWidth(100));
}

TEST_F(HomeControlsTest, WithNothingPickedTheTabIsThePickingListWithoutEdit) {
    Defaults::shared().remove(HomeControls::kKey);
    HomeControlsTab tab(runner);
    tab.resize(600, 300);
    tab.show();
    // One load for one show; building the tab and resizing it must not add another.
    EXPECT_EQ(runner.loads, 1); // listed afresh when shown
    EXPECT_TRUE(tab.picking());
    EXPECT_EQ(tab.title(), "Pick the Shortcuts that run your Home scenes");
    EXPECT_FALSE(tab.editButton()->isVisible());
    ASSERT_NE(tab.emptyText(), nullptr);
    EXPECT_EQ(tab.emptyText()->text(),
              "No shortcut scripts yet — add an executable file to Lumbra's Shortcuts folder.");

    // Emits namesChanged, and the rows are read on the next lines without running the event loop,
    // so the tab has to rebuild inside the signal.
    runner.list({"Good Night", "Living Room Lights"});
    EXPECT_EQ(tab.emptyText(), nullptr);
    ASSERT_EQ(tab.pickRows().size(), 2);
    EXPECT_FALSE(tab.pickRows()[0]->picked());
    // This first pick ends the picking view by itself: the tab picks only while nothing is chosen
    // or while Edit is on, and here Edit was never pressed.
    QTest::mouseClick(tab.pickRows()[1], Qt::LeftButton);
    EXPECT_EQ(HomeControls::chosen(), QStringList{"Living Room Lights"});
    // Picking shows the tiles at once, with the short title and the Edit button.
    EXPECT_FALSE(tab.picking());
    EXPECT_EQ(tab.title(), "Home");
    EXPECT_TRUE(tab.editButton()->isVisible());
    EXPECT_EQ(tab.editButton()->text(), "Edit");
    ASSERT_EQ(tab.tiles().size(), 1);
    EXPECT_EQ(tab.tiles()[0]->name(), "Living Room Lights");
    EXPECT_FALSE(tab.tiles()[0]->compact());
}

TEST_F(HomeControlsTest, EditListsEveryNameTickedAndAStalePickDimmedSoItCanBeUnticked) {
    // Set without a signal, which is enough because the tab is built afterwards and reads the list
    // then.
    runner.listed = {"Good Night", "Living Room Lights"};
    // "Old Scene" is picked but not among the runner's names, as after a script was removed.
    pick({"Good Night", "Old Scene"});
    HomeControlsTab tab(runner);
    tab.resize(600, 300);
    tab.show();
    // A stale pick still gets its tile; only the editing list marks it as missing.
    ASSERT_EQ(tab.tiles().size(), 2);
    QTest::mouseClick(tab.editButton(), Qt::LeftButton);
    EXPECT_TRUE(tab.editing());
    EXPECT_EQ(tab.editButton()->text(), "Done");
    EXPECT_EQ(tab.title(), "Pick the Shortcuts that run your Home scenes");
    const QList<ScenePickRow*> rows = tab.pickRows();
    ASSERT_EQ(rows.size(), 3);
    QStringList names;
    for (auto* r : rows) names << r->name();
    // The runner's names come first in their own order, then the picks it does not list. The stale
    // one is therefore last, at index 2, which the checks below rely on.
    EXPECT_EQ(names, (QStringList{"Good Night", "Living Room Lights", "Old Scene"}));
    EXPECT_TRUE(rows[0]->picked());
    EXPECT_FALSE(rows[1]->picked());
    EXPECT_FALSE(rows[0]->missing());
    EXPECT_TRUE(rows[2]->picked());
    EXPECT_TRUE(rows[2]->missing());
    EXPECT_EQ(rows[2]->height(), ScenePickRow::kHeight);

    // The stale row existed only because it was picked, so unticking it takes the row away and
    // three rows become two. Editing stays on meanwhile, as one pick remains and the rows are
    // still shown.
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(HomeControls::chosen(), QStringList{"Good Night"});
    EXPECT_EQ(tab.pickRows().size(), 2); // gone once unticked
    QTest::mouseClick(tab.editButton(), Qt::LeftButton);
    EXPECT_FALSE(tab.picking());
    ASSERT_EQ(tab.tiles().size(), 1);
}

TEST_F(HomeControlsTest, TilesFillAdaptiveColumnsOfAtLeast130) {
    pick({"A", "B", "C", "D", "E"});
    HomeControlsTab tab(runner);
    tab.resize(560, 400);
    tab.show();
    // Lets pending layout work run, so that the widths and positions read below are final.
    QCoreApplication::processEvents();
    TileGrid* grid = tab.grid();
    ASSERT_NE(grid, nullptr);
    const int columns = grid->columnsFor(grid->width());
    // n columns of at least 130 with gaps of 10 need 140n - 10 pixels, so the most that fit is
    // (width + 10) / 140 rounded down. A grid 560 wide gives 570 / 140 = 4 columns of about 132.
    EXPECT_EQ(columns, (grid->width() + 10) / 140);
    const QList<HomeTile*> tiles = tab.tiles();
    ASSERT_EQ(tiles.size(), 5);
    for (HomeTile* t : tiles) EXPECT_GE(t->width(), HomeControlsTab::kMinColumn) << t->name().toStdString();
    EXPECT_EQ(tiles[1]->x() - tiles[0]->x(), tiles[0]->width() + 10);
    // The tile at index `columns` is the first of the second row. It exists because a tab 560 wide
    // allows at most four columns and there are five tiles.
    EXPECT_EQ(tiles[columns]->y(), tiles[0]->y() + tiles[0]->height() + 10); // the next row
    EXPECT_EQ(tiles[columns]->x(), tiles[0]->x());
}

TEST_F(HomeControlsTest, TheHomeCardShowsTheFirstFourPicksCompactOrItsHint) {
    Defaults::shared().remove(HomeControls::kKey);
    int opened = 0;
    HomeControlsCard card(runner, [&] { ++opened; });
    card.resize(300, 240);
    card.show();
    EXPECT_EQ(card.title(), "Home");
    EXPECT_EQ(card.icon(), "homekit");
    EXPECT_TRUE(card.hint()->isVisible());
    EXPECT_EQ(card.hint()->text(), "Pick your Home Shortcuts in the Home Controls tab");
    EXPECT_TRUE(card.tiles().isEmpty());

    // The card is already on screen, so this also checks that it follows a change in the store at
    // once, swapping the hint for tiles.
    pick({"One", "Two", "Three", "Four", "Five"});
    EXPECT_FALSE(card.hint()->isVisible());
    const QList<HomeTile*> tiles = card.tiles();
    ASSERT_EQ(tiles.size(), 4);
    QStringList names;
    for (HomeTile* t : tiles) {
        names << t->name();
        EXPECT_TRUE(t->compact());
    }
    EXPECT_EQ(names, (QStringList{"One", "Two", "Three", "Four"}));
    // Two columns, 6 apart.
    EXPECT_EQ(tiles[1]->x(), tiles[0]->x() + tiles[0]->width() + 6);
    // With two columns the third tile starts the second row, straight below the first.
    EXPECT_EQ(tiles[2]->x(), tiles[0]->x());
    QTest::mouseClick(tiles[2], Qt::LeftButton);
    EXPECT_EQ(runner.ran, QStringList{"Three"});

    // At the home grid's usual 150 px the two rows do not fit: the four share one row, all seen.
    card.resize(258, 150);
    // Resizing can post layout requests that in turn post more. The second call delivers those
    // still queued, so the geometry has settled before it is read.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (HomeTile* t : tiles) {
        // A tile's own position is relative to its parent widget, so its corner is mapped to the
        // card before asking whether the card shows all of it.
        const QRect inCard(t->mapTo(&card, QPoint(0, 0)), t->size());
        EXPECT_TRUE(card.rect().contains(inCard)) << t->name().toStdString();
        EXPECT_EQ(t->y(), tiles[0]->y()) << t->name().toStdString();
    }
    // Given the room again, two columns.
    card.resize(300, 240);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // `tiles` was read once, before both resizes, so the card must move the same widgets between
    // one row and two and not build new ones.
    EXPECT_EQ(tiles[2]->x(), tiles[0]->x());
}
