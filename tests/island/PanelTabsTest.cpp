// The quick-settings and all-tools tabs.
#include "island/AllToolsTab.h"
#include "island/QuickSettingsTab.h"

#include "core/AppQuit.h"
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/HapticPerformer.h"
#include "settings/SettingsData.h"
#include "ui/Look.h"

#include <QGridLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records what a setting held at each tap.
struct TapRecorder : HapticPerformer {
    // A test sets this before it causes a tap. The value is looked up when the tap arrives, so the
    // record tells whether the tap came before or after the setting was written.
    QString key;
    QList<bool> seen;
    void perform(HapticPattern) override { seen << Defaults::shared().boolValue(key); }
};

// Puts the recorder in place of the haptic performer around each test. The tabs under test and d
// use the same shared Defaults, so a write through d is what a tab reads.
struct PanelTabs : ::testing::Test {
    void SetUp() override {
        registerSettingDefaults();
        Defaults::shared().set("haptics", true);
        HapticPerformer::install(&taps);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the installed pointer has to go before the
        // fixture is destroyed.
        HapticPerformer::install(nullptr);
        // The quit test connects a lambda that holds a reference to a local counter. Cutting the
        // connection here keeps a later quit request from writing to a variable that is gone. In
        // the other tests the connection is still a default one, and disconnecting that does
        // nothing.
        QObject::disconnect(quitCount);
    }
    QMetaObject::Connection quitCount;
    TapRecorder taps;
    Defaults& d = Defaults::shared();
};

QStringList titles(const QList<QuickTile*>& tiles) {
    QStringList out;
    for (const QuickTile* t : tiles) out << t->title();
    return out;
}

// Delivers the event to the widget directly and returns once it is handled, so a test needs
// neither a real pointer nor a shown window.
void hover(QWidget* w, bool in) {
    QEvent e(in ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(PanelTabs, QuickTilesFollowTheirVisibilityKeys) {
    {
        QuickSettingsTab tab;
        EXPECT_EQ(titles(tab.tiles()),
                  (QStringList{"Expand on Hover", "Auto Collapse", "Now Playing", "Synced Lyrics"}));
    }
    // The keys are written before the next tab is built: this checks the tiles a tab starts with,
    // not a live update.
    for (const auto& row : QuickSettingsTab::table()) d.set(row.visible, false);
    {
        QuickSettingsTab tab;
        EXPECT_TRUE(tab.tiles().isEmpty()) << "the header, then straight to the two rows";
        ASSERT_TRUE(tab.allSettingsButton() && tab.quitButton());
    }
    d.set("qs.timerPeek", true);
    d.set("qs.hideInFullScreen", true);
    d.set("qs.autoCollapse", true);
    QuickSettingsTab tab;
    // Table order, whatever order the switches were turned on in; the odd one sits alone on the left.
    EXPECT_EQ(titles(tab.tiles()), (QStringList{"Auto Collapse", "Timer Peek", "Hide in Full Screen"}));
    auto* grid = tab.findChild<QGridLayout*>();
    ASSERT_TRUE(grid);
    int row = -1, column = -1, rs = 0, cs = 0;
    // Three tiles in two columns: the last has index 2, which falls in row 2 / 2 = 1, column 2 % 2
    // = 0.
    grid->getItemPosition(grid->indexOf(tab.tiles().last()), &row, &column, &rs, &cs);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
}

TEST_F(PanelTabs, ATileTapsThenFlipsItsSettingAndFollowsItFromAnywhere) {
    d.set("qs.keystrokeHUD", true);
    d.remove("hud.keystroke");
    // With the stored value removed and an empty QVariant as the default, the key holds nothing,
    // and the tile must read that as off.
    d.registerDefaults({{"hud.keystroke", QVariant()}});
    QuickSettingsTab tab;
    QuickTile* tile = nullptr;
    for (auto* t : tab.tiles())
        if (t->key() == "hud.keystroke") tile = t;
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->on());
    EXPECT_EQ(tile->circleColor(), Look::white(0.12));
    EXPECT_EQ(tile->accessibleDescription(), "Off");
    taps.key = "hud.keystroke";
    tile->click();
    // The setting goes from false to true, so a tap sent after the write would have recorded true.
    // The one-element list also rules out a second tap.
    EXPECT_EQ(taps.seen, QList<bool>{false}) << "the tap comes before the flip";
    EXPECT_TRUE(d.boolValue("hud.keystroke"));
    EXPECT_EQ(tile->circleColor(), Look::named(NamedColor::Indigo));
    EXPECT_EQ(tile->accessibleDescription(), "On");
    // This write does not pass through the tile, so the description can change only if the tile
    // follows the store.
    d.set("hud.keystroke", false); // from the settings window, say
    EXPECT_EQ(tile->accessibleDescription(), "Off");
}

TEST_F(PanelTabs, QuitAsksTheApplicationToQuit) {
    int quits = 0;
    quitCount = QObject::connect(&AppQuit::shared(), &AppQuit::requested, [&] { ++quits; });
    QuickSettingsTab tab;
    tab.quitButton()->click();
    EXPECT_EQ(quits, 1);
}

TEST_F(PanelTabs, AllToolsListsEnabledTabsInOrderAndMoreToolsLast) {
    d.set("tab.calculator", false);
    d.set("tab.terminal", true);
    // All Tools is named in the order on purpose: the page must still leave itself out of its own
    // list.
    d.set("tabs.order", "terminal,home,allTools");
    NotchModel model;
    AllToolsTab tab(model);
    QList<Tab> listed;
    for (auto* t : tab.tiles()) listed << t->tab();
    EXPECT_EQ(listed, Tabs::ordered());
    EXPECT_EQ(listed.first(), Tab::Terminal);
    EXPECT_FALSE(listed.contains(Tab::AllTools));
    EXPECT_FALSE(listed.contains(Tab::Calculator));
    auto* grid = tab.findChild<QGridLayout*>();
    int row = -1, column = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(tab.moreTools()), &row, &column, &rs, &cs);
    // Cells are counted row by row from 0, so n tools fill 0 to n - 1 and the extra tile belongs
    // at n. With four columns and ten tools that would be row 2, column 2: 2 * 4 + 2 = 10.
    EXPECT_EQ(row * AllToolsTab::kColumns + column, listed.size()) << "the More Tools tile is the last cell";

    d.set("tab.calculator", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab.tiles().size() == listed.size() + 1; }, 2000));
}

TEST_F(PanelTabs, WithoutFavouritesEveryTileIsPinnedAndUnpinningOneKeepsTheOthers) {
    d.set("favorites.enabled", false);
    NotchModel model;
    AllToolsTab tab(model);
    ASSERT_GE(tab.tiles().size(), 3);
    for (auto* t : tab.tiles()) {
        EXPECT_TRUE(t->pinned());
        EXPECT_TRUE(t->badgeShown()) << "shown without hovering";
        EXPECT_EQ(t->badgeSymbol(), "pin.fill");
    }
    ToolTile* shelf = nullptr;
    for (auto* t : tab.tiles())
        if (t->tab() == Tab::Shelf) shelf = t;
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->badgeHelp(), "Take Shelf off the tab bar");
    // Kept for comparison, because the badge sits on a tile whose own click opens a tab.
    const Tab before = model.tab();
    taps.key = "favorites.enabled";
    shelf->badge()->click();
    EXPECT_EQ(model.tab(), before) << "the badge does not open the tab";
    EXPECT_EQ(taps.seen.size(), 1);
    // Unpinning a single tile turns favourites on as a side effect. From then on pins are kept per
    // tab, so the other tiles have to be carried over as pinned or they would all drop off the
    // bar.
    EXPECT_TRUE(d.boolValue("favorites.enabled"));
    EXPECT_FALSE(shelf->pinned());
    EXPECT_FALSE(shelf->badgeShown());
    for (auto* t : tab.tiles())
        if (t != shelf) EXPECT_TRUE(t->pinned()) << Tabs::rawName(t->tab()).toStdString();
}

TEST_F(PanelTabs, AnUnpinnedTileShowsItsBadgeOnlyUnderThePointer) {
    d.set("favorites.enabled", true);
    // With favourites on and every tab's own key false, no tile starts pinned, which leaves
    // hovering as the only reason to show a badge.
    for (Tab t : Tabs::allCases()) d.set("fav." + Tabs::rawName(t), false);
    NotchModel model;
    AllToolsTab tab(model);
    ToolTile* notes = nullptr;
    for (auto* t : tab.tiles())
        if (t->tab() == Tab::Notes) notes = t;
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->badgeShown());
    hover(notes, true);
    EXPECT_TRUE(notes->badgeShown());
    // The tab is never shown, so isVisible() would be false whatever the badge did. isHidden()
    // reads the badge's own state and works without a window.
    EXPECT_FALSE(notes->badge()->isHidden());
    EXPECT_EQ(notes->badgeSymbol(), "pin");
    EXPECT_EQ(notes->badgeHelp(), "Pin Notes to the tab bar");
    EXPECT_EQ(notes->menuText(), "Pin to Tab Bar");
    hover(notes, false);
    EXPECT_TRUE(notes->badge()->isHidden());

    taps.key = "fav.notes";
    notes->chooseMenuItem();
    EXPECT_TRUE(taps.seen.isEmpty()) << "the menu pins without a tap";
    EXPECT_TRUE(notes->pinned());
    EXPECT_EQ(notes->menuText(), "Unpin from Tab Bar");
    // The pointer has already left, so the badge is shown now because the tile is pinned.
    EXPECT_TRUE(notes->badgeShown());

    notes->click();
    EXPECT_EQ(model.tab(), Tab::Notes);
}
