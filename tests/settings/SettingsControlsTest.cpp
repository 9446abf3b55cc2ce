// The row controls that edit one setting each, the look cards, the display picker, the tab order
// rows, the home preview and the shortcut recorder, as real widgets offscreen.
#include "core/HomeLayout.h"
#include "core/Shortcut.h"
#include "core/TakenShortcuts.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyCodes.h"
#include "settings/AddCardButton.h"
#include "settings/CardsRow.h"
#include "settings/DisplayPicker.h"
#include "settings/DisplayPickerRow.h"
#include "settings/HomePreview.h"
#include "settings/PickerControl.h"
#include "settings/RowHeader.h"
#include "settings/SettingsData.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindow.h"
#include "settings/ShortcutRecorder.h"
#include "settings/SliderRow.h"
#include "settings/SoundControl.h"
#include "settings/Swatch.h"
#include "settings/TabOrderRows.h"
#include "support/RecordingSounds.h"
#include "ui/HomeGrid.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextBlock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// Readable failure output for texts (found by argument lookup, so at global scope).
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Every slider row edits the one key "t.slider", so each case has to store its own start value
// first.
Row sliderRow(const QString& title, double min, double max, double def, const QString& unit) {
    return makeRow("gearshape", NamedColor::Blue, title, {}, "t.slider", RowKind::slider(min, max, def, unit));
}

// Counts what the controls ask of the program.
struct CountingHooks {
    // The hooks come in the order reload, release, placement, and each captures this object, so it
    // must stay where it is while they are installed.
    CountingHooks() {
        SettingsHooks::install({[this] { ++reloads; }, [this] { ++releases; }, [this] { ++placements; }});
    }
    // Empty hooks go back in, because the old ones would write to counters that no longer exist.
    ~CountingHooks() { SettingsHooks::install({}); }
    int reloads = 0, releases = 0, placements = 0;
};

// The store is shared by the process, so a value written by one test is still there for the next.
// Each test therefore sets or removes the keys it depends on.
class SettingsControls : public ::testing::Test {
protected:
    void SetUp() override { registerSettingDefaults(); }
    Defaults& d = Defaults::shared();
};

} // namespace

TEST_F(SettingsControls, SliderStepsClampRoundsAndLabels) {
    struct Case {
        const char* name;
        double min, max;
        QString unit, title;
        double start;
        // Only Drag uses the dragged value; the other actions ignore it.
        enum { Minus, Plus, Drag, None } action;
        double dragged;
        double stored;
        QString label;
    };
    // The title decides the "Off" text: "Collapse Delay" has the same range and unit and shows
    // "0.0 s" at 0.
    const QString rehide = "Automatically Re-hide";
    // The range sets both the step and the decimals. 0–100 steps by 1 without decimals, 1–5 and
    // 0–10 by 0.5, and 0.5–2 by 0.1, each with one decimal. A press is held to the bounds, so 0.95
    // + 0.1 = 1.05 is stored as 1. A drag goes to the nearest step with halves away from zero:
    // 42.5 becomes 43, 2.25 becomes 2.5 and -2.5 becomes -3.
    const QList<Case> cases = {
        {"0–100 shows whole numbers", 0, 100, "%", "Size", 85, Case::None, 0, 85, "85%"},
        {"0–100 steps by 1", 0, 100, "%", "Size", 85, Case::Plus, 0, 86, "86%"},
        {"0.5–2 shows one decimal", 0.5, 2, "×", "Scale", 1, Case::None, 0, 1, "1.0×"},
        {"0.5–2 steps by 0.1", 0.5, 2, "×", "Scale", 1, Case::Minus, 0, 0.9, "0.9×"},
        {"1–5 steps by 0.5", 1, 5, " s", "Delay", 2, Case::Plus, 0, 2.5, "2.5 s"},
        {"minus at the lower bound", 0, 100, "%", "Size", 0, Case::Minus, 0, 0, "0%"},
        {"plus at the upper bound", 0.5, 2, "×", "Scale", 2, Case::Plus, 0, 2, "2.0×"},
        {"0.95 plus 0.1 stops at 1", 0, 1, " s", "Fade", 0.95, Case::Plus, 0, 1, "1.0 s"},
        {"the re-hide delay at 0 is off", 0, 10, " s", rehide, 0, Case::None, 0, 0, "Off"},
        {"another seconds row at 0", 0, 10, " s", "Collapse Delay", 0, Case::None, 0, 0, "0.0 s"},
        {"a whole-number seconds row at 0", 0, 300, " s", "Idle Timeout", 0, Case::None, 0, 0, "0 s"},
        {"the re-hide delay above 0", 0, 10, " s", rehide, 0, Case::Plus, 0, 0.5, "0.5 s"},
        {"a drag rounds to whole numbers", 0, 100, "%", "Size", 50, Case::Drag, 42.5, 43, "43%"},
        {"a drag rounds to halves", 1, 5, " s", "Delay", 2, Case::Drag, 2.25, 2.5, "2.5 s"},
        {"a drag rounds to tenths", 0, 3, " s", "Fade", 1, Case::Drag, 0.25, 0.3, "0.3 s"},
        {"a drag rounds a negative half away from zero", -10, 30, " pt", "Offset", 0, Case::Drag, -2.5, -3, "-3 pt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the row is built, so the row starts from this value.
        d.set("t.slider", c.start);
        SliderRow row(sliderRow(c.title, c.min, c.max, c.start, c.unit), nullptr, d);
        switch (c.action) {
        case Case::Minus: QTest::mouseClick(row.minusButton(), Qt::LeftButton); break;
        case Case::Plus: QTest::mouseClick(row.plusButton(), Qt::LeftButton); break;
        case Case::Drag: row.drag(c.dragged); break;
        case Case::None: break;
        }
        // Steps of 0.1 have no exact binary form, so the stored value is compared with a small
        // tolerance.
        EXPECT_NEAR(d.doubleValue("t.slider"), c.stored, 1e-9);
        EXPECT_EQ(row.label(), c.label);
    }
    EXPECT_EQ(SliderRow::step(0, 100), 1);
    EXPECT_EQ(SliderRow::step(0.5, 2), 0.1);
    EXPECT_EQ(SliderRow::step(1, 5), 0.5);
}

TEST_F(SettingsControls, SoundMenusOfferTheNamesAndPreviewTheChoice) {
    EXPECT_EQ(SoundControl::builtInNames().size(), 15);
    // A control whose default is a real sound offers just the built-in names. "Default" is no
    // sound of its own, so it is put in front of them: 15 names become 16, and "None" moves to
    // second place.
    EXPECT_EQ(SoundControl::options("Glass"), SoundControl::builtInNames());
    const QStringList withDefault = SoundControl::options("Default");
    ASSERT_EQ(withDefault.size(), 16);
    EXPECT_EQ(withDefault.first(), "Default");
    EXPECT_EQ(withDefault[1], "None");

    // Has to exist before the play button is pressed, as it collects what is played.
    RecordingSounds sounds;
    SoundControl control("t.sound", "Default", nullptr, d);
    EXPECT_EQ(control.menu()->options(), withDefault);
    EXPECT_TRUE(control.playButton()->isEnabled());
    QTest::mouseClick(control.playButton(), Qt::LeftButton);
    EXPECT_EQ(sounds.played, QStringList{*Sounds::eventFor("Tink")}) << "Default plays Tink";
    // "None" leaves nothing to preview, so the play button goes off until a sound is chosen again.
    control.menu()->choose("None");
    EXPECT_EQ(d.string("t.sound"), "None");
    EXPECT_FALSE(control.playButton()->isEnabled());
    control.menu()->choose("Glass");
    EXPECT_TRUE(control.playButton()->isEnabled());
}

TEST_F(SettingsControls, AddCardAppendsOnceAndThenShowsTheCheckMark) {
    struct Case {
        const char* name;
        // No value means the key is removed, which differs from an empty string: that is a list
        // the user has emptied.
        std::optional<QString> stored;
        QString after;
    };
    // An absent key stands for the five default cards, and the press writes them all out with the
    // new one at the end. An empty list gets the new card alone. ",audio,," splits into pieces of
    // which only "audio" counts.
    const QList<Case> cases = {
        {"empty list", QString(), "camera"},
        {"two ids", QString("audio,weather"), "audio,weather,camera"},
        {"empty pieces dropped", QString(",audio,,"), "audio,camera"},
        {"absent: the default cards", std::nullopt, "audio,weather,battery,system,network,camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            d.set("home.cards", *c.stored);
        else
            d.remove("home.cards");
        AddCardButton button("camera", nullptr, d);
        EXPECT_FALSE(button.added());
        EXPECT_EQ(button.symbol(), "plus.circle.fill");
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(d.string("home.cards"), c.after);
        EXPECT_TRUE(button.added());
        EXPECT_EQ(button.symbol(), "checkmark.circle.fill");
        // The disabled button is what keeps a second click from adding the card twice.
        EXPECT_FALSE(button.isEnabled());
    }
}

TEST_F(SettingsControls, SwatchesByName) {
    const auto grey = [](double level, double alpha = 1) { return QColor::fromRgbF(level, level, level, alpha); };
    // Names are matched with their case, so "graphite" gets the same 0.18 grey as "Snow", a name
    // that is no material. "Clear" is the one fill here that is half transparent.
    const QList<std::pair<QString, QColor>> fills = {
        {"Graphite", grey(0.16)}, {"Onyx", grey(0.04)},     {"Carbon", grey(0.11)},    {"Frost", grey(0.32)},
        {"Satin", grey(0.22)},    {"Mist", grey(0.42)},     {"Clear", grey(0.2, 0.5)}, {"System", grey(0.18)},
        {"Snow", grey(0.18)},     {"graphite", grey(0.18)},
    };
    for (const auto& [name, colour] : fills) {
        SCOPED_TRACE(name.toStdString());
        const QColor c = Swatch::fill(name);
        // QColor keeps each channel as a 16-bit integer, so a fraction such as 0.16 comes back
        // slightly changed.
        EXPECT_NEAR(c.redF(), colour.redF(), 1e-3);
        EXPECT_NEAR(c.greenF(), colour.greenF(), 1e-3);
        EXPECT_NEAR(c.alphaF(), colour.alphaF(), 1e-3);
    }
    // Pointer colours have a table of their own: "Frost" is a grey as a material and a pale blue
    // here. "System" and "Snow" are both white.
    const QList<std::pair<QString, QColor>> pointers = {
        {"Accent", NamedColors::color(NamedColor::Blue)},
        {"Amber", NamedColors::color(NamedColor::Orange)},
        {"Frost", QColor::fromRgbF(0.75f, 0.88f, 1.0f)},
        {"Neon", NamedColors::color(NamedColor::Cyan)},
        {"Candy", NamedColors::color(NamedColor::Pink)},
        {"Aurora", NamedColors::color(NamedColor::Mint)},
        {"Sunset", QColor::fromRgbF(1.0f, 0.45f, 0.4f)},
        {"Retro", Qt::black},
        {"System", Qt::white},
        {"Snow", Qt::white},
    };
    for (const auto& [name, colour] : pointers) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Swatch::pointer(name).rgba(), colour.rgba());
    }
}

TEST_F(SettingsControls, CardsRowsLayOutTheirCardsAndMarkTheChoice) {
    // An option is a title and a description parted by "|". "Snow|" below has the bar but nothing
    // after it, and must still give the title "Snow" with an empty description.
    const QStringList materials{"Graphite|Soft", "Onyx|Dark", "Carbon|Deep",      "Frost|Light",
                                "Satin|Smooth",  "Mist|Pale", "Clear|See-through"};
    const QStringList pointers{"System", "Snow|", "Accent", "Amber",  "Frost",
                               "Neon",   "Candy", "Aurora", "Sunset", "Retro"};
    struct Case {
        const char* name;
        QStringList options;
        bool described;
        int columns;
        int rows;
    };
    // Described cards stand two to a row, so 7 of them need 4 rows; plain ones stand four to a
    // row, so 10 need 3.
    for (const Case& c : {Case{"materials", materials, true, 2, 4}, Case{"pointers", pointers, false, 4, 3}}) {
        SCOPED_TRACE(c.name);
        CardsRow row("t.cards", c.options, "Graphite", nullptr, d);
        // heightForWidth gives -1 when the height doesn't depend on the width, and the size hint
        // is used then.
        row.resize(460, row.heightForWidth(460) > 0 ? row.heightForWidth(460) : row.sizeHint().height());
        row.show();
        // The layout must have run before the cards' positions mean anything.
        QCoreApplication::processEvents();
        EXPECT_EQ(row.described(), c.described);
        ASSERT_EQ(row.cards().size(), c.options.size());
        // Cards in one column share x and cards in one row share y, so the number of distinct
        // values gives the columns and rows.
        QSet<int> xs, ys;
        for (LookCard* card : row.cards()) {
            xs.insert(card->x());
            ys.insert(card->y());
        }
        EXPECT_EQ(xs.size(), c.columns);
        EXPECT_EQ(ys.size(), c.rows);
        EXPECT_EQ(row.cards()[1]->title(), c.described ? "Onyx" : "Snow");
        EXPECT_EQ(row.cards()[1]->description(), c.described ? "Dark" : "");
    }

    // A stored value that fits no card selects none; the default "Graphite" doesn't step in for
    // it.
    d.set("t.cards", "Nothing Like It");
    CardsRow row("t.cards", materials, "Graphite", nullptr, d);
    for (LookCard* card : row.cards()) {
        EXPECT_FALSE(card->selected());
        EXPECT_EQ(card->borderWidth(), 1);
    }
    QTest::mouseClick(row.cards()[3], Qt::LeftButton);
    // The store gets the title alone, "Frost", and not the whole option "Frost|Light".
    EXPECT_EQ(d.string("t.cards"), "Frost");
    EXPECT_TRUE(row.cards()[3]->selected());
    EXPECT_EQ(row.cards()[3]->borderWidth(), 2);
    EXPECT_EQ(row.cards()[3]->borderColor(), Look::accent());
    EXPECT_FALSE(row.cards()[0]->selected());
}

TEST_F(SettingsControls, DisplayPickerItemsSelectionAndSubtitle) {
    // The second rectangle of the panel is the first one less 32 pixels at the top: 982 - 32 =
    // 950. The other display loses nothing.
    const ScreenInfo builtIn{"eDP-1", "eDP-1 (Panel)", true, {0, 0, 1512, 982}, {0, 32, 1512, 950}};
    const ScreenInfo studio{"DP-1", "DP-1 (Studio)", false, {1512, 0, 2560, 1440}, {1512, 0, 2560, 1440}};
    const QList<ScreenInfo> both{builtIn, studio}, laptop{builtIn};
    using DisplayPicker::Item;
    // An item is the text shown and then the value stored. They differ for the main display and
    // for one that isn't connected.
    const Item main{"Main Display (with the menu bar)", "Main Display"};
    struct Case {
        const char* name;
        QString choice;
        QList<ScreenInfo> screens;
        QList<Item> items;
        QString selection;
        std::optional<QString> status;
    };
    const QString place = "a virtual notch at the top centre";
    // A chosen display missing from the list gets an extra last item marked "(not connected)",
    // whose stored value stays the bare name, so the choice survives. "Built-in" and "External"
    // select a real screen, while "Main" and "All" count as "Main Display". With no screens at
    // all, the status is the subtitle passed in.
    const QList<Case> cases = {
        {"main display",
         "Main Display",
         both,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}, {"DP-1 (Studio)", "DP-1 (Studio)"}},
         "Main Display",
         "Now on eDP-1 (Panel): " + place + "."},
        {"a connected display",
         "DP-1 (Studio)",
         both,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}, {"DP-1 (Studio)", "DP-1 (Studio)"}},
         "DP-1 (Studio)",
         "Now on DP-1 (Studio): " + place + "."},
        {"the display unplugged",
         "DP-1 (Studio)",
         laptop,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}, {"DP-1 (Studio) (not connected)", "DP-1 (Studio)"}},
         "DP-1 (Studio)",
         "DP-1 (Studio) isn't connected, so the notch is on eDP-1 (Panel) (" + place + ") until it's back."},
        {"Built-in picks the panel",
         "Built-in",
         both,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}, {"DP-1 (Studio)", "DP-1 (Studio)"}},
         "eDP-1 (Panel)",
         "Now on eDP-1 (Panel): " + place + "."},
        {"External without one falls back to the first",
         "External",
         laptop,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}},
         "eDP-1 (Panel)",
         "Now on eDP-1 (Panel): " + place + "."},
        {"Main is shown as the main display",
         "Main",
         both,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}, {"DP-1 (Studio)", "DP-1 (Studio)"}},
         "Main Display",
         "Now on eDP-1 (Panel): " + place + "."},
        {"All is shown as the main display",
         "All",
         laptop,
         {main, {"eDP-1 (Panel)", "eDP-1 (Panel)"}},
         "Main Display",
         "Now on eDP-1 (Panel): " + place + "."},
        {"no display: the row's own subtitle",
         "DP-1 (Studio)",
         {},
         {main, {"DP-1 (Studio) (not connected)", "DP-1 (Studio)"}},
         "DP-1 (Studio)",
         QString("Pick a display")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayPicker::items(c.choice, c.screens), c.items);
        EXPECT_EQ(DisplayPicker::selection(c.choice, c.screens), c.selection);
        EXPECT_EQ(DisplayPicker::status(c.choice, c.screens, QString("Pick a display")), c.status);
    }

    // The row: aliases are never written; a choice stores and places once; unplugging keeps it.
    CountingHooks hooks;
    // The picker reads this list through a reference, so assigning to it plays the part of
    // plugging or unplugging a display; refresh() then takes it up.
    QList<ScreenInfo> connected = both;
    d.set("showOn", "All");
    const Row row =
        makeRow("display", NamedColor::Blue, "Show On", "Pick a display", "showOn", RowKind::picker({}, {}));
    DisplayPickerRow picker(row, nullptr, d, [&] { return connected; });
    EXPECT_EQ(picker.menu()->accessibleName(), "Show the notch on");
    EXPECT_EQ(picker.menu()->shown(), "Main Display (with the menu bar)");
    // The alias is shown as the main display but stays stored as it was until the user chooses
    // something.
    EXPECT_EQ(d.string("showOn"), "All");
    // Building the row must not move the notch; only a choice asks for a placement.
    EXPECT_EQ(hooks.placements, 0);
    picker.choose("DP-1 (Studio)");
    EXPECT_EQ(d.string("showOn"), "DP-1 (Studio)");
    EXPECT_EQ(hooks.placements, 1);
    connected = laptop;
    picker.refresh();
    EXPECT_EQ(picker.items().last().text, "DP-1 (Studio) (not connected)");
    // The menu shows the item's text, while the store below still has the name without the suffix.
    EXPECT_EQ(picker.menu()->shown(), "DP-1 (Studio) (not connected)");
    EXPECT_TRUE(picker.header()->subtitle()->text().startsWith("DP-1 (Studio) isn't connected"));
    EXPECT_EQ(d.string("showOn"), "DP-1 (Studio)") << "a disconnect never rewrites the choice";
    // The refresh after unplugging updates the row without asking for a placement of its own.
    EXPECT_EQ(hooks.placements, 1);
}

namespace {
// Turns tabs into the names used in "tabs.order", so that the rows can be compared with the stored
// text.
QStringList names(const QList<Tab>& tabs) {
    QStringList l;
    for (Tab t : tabs) l << Tabs::rawName(t);
    return l;
}
} // namespace

TEST_F(SettingsControls, TabOrderMovesWriteEachListedTabOnce) {
    // Only a few tabs on, so the lists stay short.
    for (Tab t : Tabs::allCases()) d.set("tab." + Tabs::rawName(t), false);
    // With every tab switched off first, exactly these four are listed, whatever the defaults are.
    for (const char* t : {"home", "nowPlaying", "mixer", "shelf"}) d.set(QString("tab.") + t, true);
    struct Case {
        const char* name;
        std::optional<QString> stored;
        // The index counts the listed rows, not the stored names; a delta of -1 moves up and 1
        // moves down.
        int index, delta;
        QString written;
    };
    // The stored order is first reduced to tabs that are known and on, each at its first place,
    // and the tabs left out follow at the end. "home,timer,mixer,nowPlaying" thus lists home,
    // mixer, nowPlaying, shelf, and moving the first down gives mixer, home, nowPlaying, shelf. A
    // move past either end keeps the order.
    const QList<Case> cases = {
        {"second up on a fresh install", std::nullopt, 1, -1, "nowPlaying,home,mixer,shelf"},
        {"last down leaves the order", QString("home,nowPlaying,mixer,shelf"), 3, 1, "home,nowPlaying,mixer,shelf"},
        {"a disabled tab is not written", QString("home,timer,mixer,nowPlaying"), 0, 1, "mixer,home,nowPlaying,shelf"},
        {"unknown names are dropped", QString("shelf,bogus,home"), 0, 1, "home,shelf,nowPlaying,mixer"},
        {"a doubled name is written once", QString("mixer,home,mixer,shelf"), 1, 1, "mixer,shelf,home,nowPlaying"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            d.set("tabs.order", *c.stored);
        else
            d.remove("tabs.order");
        TabOrderRows rows(nullptr, d);
        const QList<Tab> listed = rows.tabs();
        const int n = int(listed.size());
        EXPECT_EQ(QSet<Tab>(listed.begin(), listed.end()).size(), n) << "each tab listed once";
        // The first row can't go up and the last can't go down, so those two arrows are off.
        EXPECT_FALSE(rows.upButton(0)->isEnabled());
        EXPECT_TRUE(rows.downButton(0)->isEnabled());
        EXPECT_TRUE(rows.upButton(n - 1)->isEnabled());
        EXPECT_FALSE(rows.downButton(n - 1)->isEnabled());
        rows.move(c.index, c.delta);
        EXPECT_EQ(d.string("tabs.order"), c.written);
        // Lets the rows catch up with the store before they are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(names(rows.tabs()), c.written.split(',')) << "the rows follow the stored order";
    }

    // The arrows themselves move the tab, and the rows come back in the new order.
    d.set("tabs.order", "home,nowPlaying,mixer,shelf");
    TabOrderRows rows(nullptr, d);
    QTest::mouseClick(rows.downButton(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.string("tabs.order"), "nowPlaying,home,mixer,shelf");
    EXPECT_EQ(rows.tabs().first(), Tab::NowPlaying);
    // A tab turned back on shows after the stored ones.
    d.set("tab.timer", true);
    QCoreApplication::processEvents();
    // The stored order doesn't name the timer, so it comes after the four that are named.
    EXPECT_EQ(rows.tabs().last(), Tab::Timer);
}

TEST_F(SettingsControls, HomePreviewCountsSizesAndEditsTheCards) {
    struct Case {
        const char* name;
        std::optional<QString> cards;
        // No value removes both size keys, so the default card size applies.
        std::optional<std::pair<double, double>> size;
        int tiles;
        QString used, panel;
    };
    // The panel is the grid plus 64 across and 108 down, with gaps of 14. Five cards of 260 × 152
    // fill three columns and two rows: 3 * 260 + 2 * 14 + 64 = 872 and 2 * 152 + 14 + 108 = 426.
    // Two cards of 300 × 150 give 614 + 64 = 678 and 150 + 108 = 258. An empty list keeps the size
    // of a single card, and 260.9 is cut to 260.
    const QList<Case> cases = {
        {"absent", std::nullopt, std::nullopt, 5, "5 of 12 slots used", "Panel size 872 × 426 pt"},
        {"empty", QString(""), std::nullopt, 0, "0 of 12 slots used", "Panel size 324 × 260 pt"},
        {"two cards of 300 × 150", QString("audio,weather"), std::pair(300.0, 150.0), 2, "2 of 12 slots used",
         "Panel size 678 × 258 pt"},
        {"a fractional size is cut", QString("audio"), std::pair(260.9, 152.9), 1, "1 of 12 slots used",
         "Panel size 324 × 260 pt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cards)
            d.set("home.cards", *c.cards);
        else
            d.remove("home.cards");
        if (c.size) {
            d.set("home.cardWidth", c.size->first);
            d.set("home.cardHeight", c.size->second);
        } else {
            d.remove("home.cardWidth");
            d.remove("home.cardHeight");
        }
        HomePreview preview(nullptr, d);
        EXPECT_EQ(preview.grid()->cells().size(), c.tiles);
        EXPECT_EQ(preview.slotsLabel()->text(), c.used);
        EXPECT_EQ(preview.sizeLabel()->text(), c.panel);
    }

    // The default five: a tall first tile in three columns, tiles titled from the catalogue.
    d.remove("home.cards");
    d.remove("home.cardWidth");
    d.remove("home.cardHeight");
    HomePreview preview(nullptr, d);
    // The preview needs a size, a show and a round of events before the tiles' heights can be
    // measured.
    preview.resize(460, 260);
    preview.show();
    QCoreApplication::processEvents();
    // Fetches the tiles anew on each call, since an edit of the cards may replace them.
    const auto tiles = [&] {
        QList<PreviewTile*> l;
        for (QWidget* w : preview.grid()->cells()) l << qobject_cast<PreviewTile*>(w);
        return l;
    };
    ASSERT_EQ(tiles().size(), 5);
    EXPECT_EQ(tiles()[0]->height(), preview.grid()->height()) << "the first card spans both rows";
    // Two rows share the height with a gap between them, so a tile of one row stays within half of
    // it; the 1 allows for rounding.
    EXPECT_LT(tiles()[1]->height(), preview.grid()->height() / 2 + 1);

    // Nothing selected: no buttons.
    EXPECT_EQ(preview.selectionLabel()->text(), "Select a card to move or remove it");
    EXPECT_FALSE(preview.removeButton()->isVisibleTo(&preview));
    QTest::mouseClick(tiles()[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.selected(), "audio");
    EXPECT_TRUE(preview.selectionLabel()->text().startsWith("Selected: "));
    EXPECT_FALSE(preview.earlierButton()->isEnabled()) << "the first card cannot move earlier";
    EXPECT_TRUE(preview.laterButton()->isEnabled());
    QTest::mouseClick(preview.laterButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The key was absent, so moving one card writes the whole default list in its new order.
    EXPECT_EQ(d.string("home.cards"), "weather,audio,battery,system,network");
    EXPECT_EQ(preview.selected(), "audio") << "the selection stays on the moved card";
    // press() takes a card id and acts like a click on its tile. "network" is last in the list at
    // this point.
    preview.press("network");
    EXPECT_FALSE(preview.laterButton()->isEnabled()) << "the last card cannot move later";
    // Called directly, without the button: the selected "network" trades places with "system"
    // before it.
    preview.moveEarlier();
    EXPECT_EQ(d.string("home.cards"), "weather,audio,battery,network,system");
    // Pressing the selected tile again deselects.
    preview.press("network");
    EXPECT_EQ(preview.selected(), std::nullopt);
    EXPECT_EQ(preview.selectionLabel()->text(), "Select a card to move or remove it");

    // Remove takes out every copy of a doubled id; an unknown id is a "square" tile titled by the id.
    d.set("home.cards", "audio,mystery,audio,weather,");
    QCoreApplication::processEvents();
    // The empty piece after the last comma makes no tile, but both copies of "audio" do, so there
    // are four.
    ASSERT_EQ(tiles().size(), 4);
    EXPECT_EQ(tiles()[1]->icon(), "square");
    EXPECT_EQ(tiles()[1]->title(), "mystery");
    preview.press("mystery");
    // The tile falls back to the id when the catalogue has no title, but this label doesn't and
    // ends after the colon.
    EXPECT_EQ(preview.selectionLabel()->text(), "Selected: ") << "no catalogue title";
    // Pressing another tile moves the selection straight to it; only a press on the selected tile
    // clears it.
    preview.press("audio");
    QTest::mouseClick(preview.removeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.string("home.cards"), "mystery,weather");
    // The selected card is gone, so the selection goes with it, and the remove button is hidden
    // again.
    EXPECT_EQ(preview.selected(), std::nullopt);
    EXPECT_FALSE(preview.removeButton()->isVisibleTo(&preview));
}

TEST(HomeGridView, PlacesCardsByTheLayout) {
    // This test doesn't use the fixture, so it registers the defaults itself.
    registerSettingDefaults();
    // The first argument is the gap between cells. The builder returns plain widgets, as only
    // their places matter here.
    HomeGrid grid(14, [](const QString&, QSizeF, QWidget* parent) { return new QWidget(parent); });
    // Sized for three columns and two rows: (808 - 2 * 14) / 3 = 260 and (318 - 14) / 2 = 152. The
    // second column then starts at 274, the third at 548 and the lower row at 166, while the first
    // card takes the full height.
    grid.resize(808, 318);
    grid.setIDs({"a", "b", "c", "d", "e"});
    ASSERT_EQ(grid.cells().size(), 5);
    EXPECT_EQ(grid.cells()[0]->geometry(), QRect(0, 0, 260, 318));
    EXPECT_EQ(grid.cells()[1]->geometry(), QRect(274, 0, 260, 152));
    EXPECT_EQ(grid.cells()[2]->geometry(), QRect(274, 166, 260, 152));
    EXPECT_EQ(grid.cells()[4]->geometry(), QRect(548, 166, 260, 152));
}

namespace {
// A key press as QTest sends it: the shortcut override first, then the press.
struct Keys {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
} // namespace

TEST_F(SettingsControls, TheRecorderStoresTheFirstCombinationWithAModifier) {
    struct Case {
        const char* name;
        QList<Keys> keys;
        QString stored; // "⌃⌥K" (the old value) when nothing was taken
        bool stillRecording;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // A combination needs at least one modifier, and Shift alone is enough. Caps Lock is no
    // modifier, and a keypad key is refused even with Ctrl and Alt held. A refused key leaves the
    // recorder listening, so F5 with Ctrl still counts after a plain N. Escape ends the recording
    // without storing, with or without modifiers.
    const QList<Case> cases = {
        {"⌃⌥N", {{Qt::Key_N, ctrlAlt}}, "⌃⌥N", false},
        {"⇧A: Shift counts", {{Qt::Key_A, Qt::ShiftModifier}}, "⇧A", false},
        {"⌘ is Super", {{Qt::Key_Space, Qt::MetaModifier | Qt::ShiftModifier}}, "⇧⌘Space", false},
        {"N alone is ignored", {{Qt::Key_N, {}}}, "⌃⌥K", true},
        {"Caps Lock then N is ignored", {{Qt::Key_CapsLock, {}}, {Qt::Key_N, {}}}, "⌃⌥K", true},
        {"a keypad key is ignored", {{Qt::Key_1, ctrlAlt | Qt::KeypadModifier}}, "⌃⌥K", true},
        {"ignored keys, then a combination", {{Qt::Key_N, {}}, {Qt::Key_F5, Qt::ControlModifier}}, "⌃F5", false},
        {"Escape keeps the old value", {{Qt::Key_Escape, {}}}, "⌃⌥K", false},
        {"Escape with modifiers too", {{Qt::Key_Escape, ctrlAlt}}, "⌃⌥K", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old value differs from the recorder's default, so keeping it can't be mistaken for a
        // reset.
        d.set("t.shortcut", QString("⌃⌥K"));
        // Declared before the window and so destroyed after it: some cases end while still
        // recording, and the recorder's end may yet call the hooks.
        CountingHooks hooks;
        QWidget window;
        // The window owns both widgets and deletes them at the end of each case.
        auto* field = new QLineEdit(&window);
        auto* recorder = new ShortcutRecorder("t.shortcut", "⌃⌥N", &window, d);
        recorder->move(0, 40);
        window.show();
        // The keys below are sent to this field and not to the recorder, so the recorder has to
        // catch them before they arrive.
        field->setFocus();
        QCoreApplication::processEvents();
        QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
        EXPECT_TRUE(recorder->recording());
        EXPECT_EQ(recorder->mainButton()->text(), "Type keys…");
        EXPECT_EQ(hooks.releases, 1) << "the global shortcuts are let go while it listens";
        for (const Keys& k : c.keys) QTest::keyClick(field, k.key, k.modifiers);
        EXPECT_EQ(d.string("t.shortcut"), c.stored);
        EXPECT_EQ(recorder->recording(), c.stillRecording);
        EXPECT_EQ(field->text(), "") << "no key reached the field";
        EXPECT_EQ(hooks.reloads, c.stillRecording ? 0 : 1) << "one reload at the end, none before";
        // Stored in its own form, shown the desktop's way.
        if (!c.stillRecording) EXPECT_EQ(recorder->mainButton()->text(), Shortcut::desktopText(c.stored));
    }
}

// A shortcut another program holds is shown as taken in its row, with the reason; not while a new
// one is typed in, not once it is cleared, and no more once it is free again.
TEST_F(SettingsControls, TheRecorderShowsACombinationAnotherProgramHolds) {
    d.set("t.shortcut", QString("⌥Space"));
    QWidget window;
    auto* recorder = new ShortcutRecorder("t.shortcut", "⌃⌥N", &window, d);
    window.show();
    EXPECT_FALSE(recorder->shownTaken());
    // What is taken is listed by setting key, not by key combination.
    TakenShortcuts::shared().set({"t.shortcut"});
    EXPECT_TRUE(recorder->shownTaken());
    // The tooltip names the keys the desktop's way: the stored "⌥Space" reads "Alt+Space".
    EXPECT_EQ(recorder->mainButton()->toolTip(), "Alt+Space is used by another program");
    {
        // The hooks are needed only between start and stop, so they live in this inner block.
        CountingHooks hooks;
        recorder->startRecording();
        EXPECT_FALSE(recorder->shownTaken()) << "typing a new one";
        recorder->stopRecording();
    }
    EXPECT_TRUE(recorder->shownTaken());
    d.set("t.shortcut", QString());
    // The key is still in the taken set here, so it is the empty value that hides the mark.
    EXPECT_FALSE(recorder->shownTaken()) << "cleared: nothing to be taken";
    d.set("t.shortcut", QString("⌥Space"));
    // The value is set again first, so this time it is the emptied set that clears the mark. The
    // set is shared, and this leaves it empty for later tests.
    TakenShortcuts::shared().set({});
    EXPECT_FALSE(recorder->shownTaken());
    EXPECT_TRUE(recorder->mainButton()->toolTip().isEmpty());
}

TEST_F(SettingsControls, TheRecorderSwallowsMenuShortcutsAndStopsWhenHidden) {
    CountingHooks hooks;
    // An absent key puts the recorder on its default at the start.
    d.remove("shortcut.open");
    QWidget window;
    auto* quit = new QAction(&window);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    window.addAction(quit);
    int quits = 0;
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    auto* field = new QLineEdit(&window);
    auto* recorder = new ShortcutRecorder("shortcut.open", "⌃⌥N", &window, d);
    recorder->move(0, 40);
    window.show();
    // A QAction's shortcut works only in the active window by default, so without this Ctrl+Q
    // might never reach the action.
    window.activateWindow();
    field->setFocus();
    QCoreApplication::processEvents();

    // The fixture works: Ctrl+Q reaches the menu item while nobody records.
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    // Stops the test here if the shortcut doesn't work at all, because the unchanged count below
    // would then prove nothing.
    ASSERT_EQ(quits, 1);

    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1) << "Ctrl+Q is swallowed while recording";
    EXPECT_EQ(d.string("shortcut.open"), "⌃Q") << "and recorded";

    // A second click ends recording with the value unchanged.
    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(d.string("shortcut.open"), "⌃Q");
    // There have been two recordings by now, one ended by a combination and one by a click, and
    // both have to give the shortcuts back.
    EXPECT_EQ(hooks.releases, hooks.reloads) << "every release is followed by a reload";

    // Reset and clear, and their enabled states.
    EXPECT_TRUE(recorder->resetButton()->isEnabled());
    // "⌃Q" is neither empty nor the default, so there is something to clear and something to
    // reset.
    EXPECT_TRUE(recorder->clearButton()->isEnabled());
    QTest::mouseClick(recorder->clearButton(), Qt::LeftButton);
    // Clearing stores an empty string and doesn't remove the key, so the default doesn't come
    // back.
    EXPECT_EQ(d.string("shortcut.open"), "");
    EXPECT_EQ(recorder->mainButton()->text(), "Not Set");
    EXPECT_FALSE(recorder->clearButton()->isEnabled());
    QTest::mouseClick(recorder->resetButton(), Qt::LeftButton);
    EXPECT_EQ(d.string("shortcut.open"), "⌃⌥N");
    // The value now equals the default, so there is nothing left to reset.
    EXPECT_FALSE(recorder->resetButton()->isEnabled());
    // A fresh base for the count, since the presses above may have caused reloads too.
    const int reloads = hooks.reloads;

    // Hidden while listening (its pane switched away): keys reach the window again.
    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(recorder->recording());
    // Without an end on hiding, an unseen recorder would go on taking every key.
    recorder->hide();
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(hooks.reloads, reloads + 1);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q triggers the action again: one time before any recording, and one now.
    EXPECT_EQ(quits, 2);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(SettingsControls, SwitchingPanesEndsRecording) {
    // Installed before the window opens, so the release and the reload are both counted.
    CountingHooks hooks;
    SettingsWindow::show(QString("behavior"));
    QCoreApplication::processEvents();
    // Switching panes may delete the recorder. A QPointer turns null then, where a plain pointer
    // would dangle.
    QPointer<ShortcutRecorder> recorder;
    // Recorders may exist in panes that aren't showing, so only a visible one counts. If there are
    // several, the last one found is used, as any of them will do.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* r = qobject_cast<ShortcutRecorder*>(w); r && r->isVisible()) recorder = r;
    ASSERT_TRUE(recorder);
    QTest::mouseClick(recorder->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(recorder->recording());
    SettingsState::shared().setPane("general");
    QCoreApplication::processEvents();
    // Either outcome is fine: the recorder is gone with its pane, or it is still there and no
    // longer listens. The hook counts below hold in both cases.
    EXPECT_TRUE(!recorder || !recorder->recording());
    EXPECT_EQ(hooks.releases, 1);
    EXPECT_EQ(hooks.reloads, 1) << "the shortcuts are grabbed again";
}
