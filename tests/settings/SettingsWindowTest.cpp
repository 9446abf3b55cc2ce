// The one settings window, offscreen: how show opens, titles and reuses it, its menu bar, its
// search and pane area across shows and closes, its size limits and its saved frame.
#include "settings/SettingsWindow.h"
#include "core/AppQuit.h"
#include "platform/files/Defaults.h"
#include "settings/PaneView.h"
#include "settings/SearchResults.h"
#include "settings/SectionView.h"
#include "settings/SettingsData.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"
#include "settings/Sidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// Readable failure output for texts (found by argument lookup, so at global scope).
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The fixture owns no window. Its helpers reach the one window that SettingsWindow keeps, and
// nothing here tears it down, so the pane and search text of one test are still there when the
// next starts in the same process.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { registerSettingDefaults(); }
    static SettingsMainWindow* window() { return SettingsWindow::window(); }
    static SettingsView* view() { return SettingsWindow::view(); }
    // Sends the keys to the search field one by one, as a user would, so the text joins whatever
    // the field already holds. A show must come first to create the window.
    static void type(const QString& text) { QTest::keyClicks(view()->sidebar()->searchField(), text); }
    // Walks the menus in bar order and returns the first item whose text is equal, or null.
    // Callers use the result unchecked, so a title must match to the letter, including the
    // one-character ellipsis in "Settings…".
    static QAction* action(const QString& title) {
        for (QAction* menu : window()->menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == title) return a;
        return nullptr;
    }
    static QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

// Has to run before any other show in the process: closing keeps the window, so window() is null
// just until the first show.
TEST_F(SettingsWindowTest, TheFirstShowOpensGeneralCentredWithItsMenus) {
    ASSERT_EQ(window(), nullptr);
    SettingsWindow::show(std::nullopt);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "General");
    // An ordinary window, so it has a taskbar entry.
    EXPECT_EQ(window()->windowType(), Qt::Window);
    EXPECT_EQ(view()->size(), QSize(700, 697));
    EXPECT_EQ(qobject_cast<PaneView*>(view()->detail())->paneID(), "general");
    EXPECT_TRUE(view()->sidebar()->highlighted("general"));

    // Centred on the primary screen's free area, the top kept on it where the window is taller.
    const QRect frame = window()->geometry();
    const QRect area = primaryArea();
    // One pixel of slack, because QRect::center() rounds to whole pixels. In an area 801 px wide
    // from 0 the centre is 400, while a 700 px window placed at 50 has its centre at 399.
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    if (frame.height() <= area.height())
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    else
        EXPECT_EQ(frame.top(), area.top());

    // One menu entry with the title of its menu, so that all menus flatten into a single list and
    // one comparison covers the order of menus and items alike.
    struct Item {
        QString menu, title, keys;
    };
    const QList<Item> expected = {
        {"Lumbra", "About Lumbra", ""},
        {"Lumbra", "—", ""},
        {"Lumbra", "Settings…", "Ctrl+,"},
        {"Lumbra", "Feature Tour…", ""},
        {"Lumbra", "—", ""},
        {"Lumbra", "Hide Lumbra", "Ctrl+H"},
        {"Lumbra", "Quit Lumbra", "Ctrl+Q"},
        {"Edit", "Undo", "Ctrl+Z"},
        {"Edit", "Redo", "Ctrl+Shift+Z"},
        {"Edit", "—", ""},
        {"Edit", "Cut", "Ctrl+X"},
        {"Edit", "Copy", "Ctrl+C"},
        {"Edit", "Paste", "Ctrl+V"},
        {"Edit", "Select All", "Ctrl+A"},
        {"Window", "Minimize", "Ctrl+M"},
        {"Window", "Close", "Ctrl+W"},
    };
    // Separators are written as a dash to match the expected list. PortableText gives the shortcut
    // names in the same form on each platform and in each language.
    QList<Item> seen;
    for (QAction* menu : window()->menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            seen.append(
                {menu->text(), a->isSeparator() ? "—" : a->text(), a->shortcut().toString(QKeySequence::PortableText)});
    // Stops the test on a length mismatch, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(seen.size(), expected.size());
    for (qsizetype i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].menu, expected[i].menu) << i;
        EXPECT_EQ(seen[i].title, expected[i].title) << i;
        EXPECT_EQ(seen[i].keys, expected[i].keys) << expected[i].title.toStdString();
    }
}

TEST_F(SettingsWindowTest, RepeatedShowsBringTheSameOneWindowForward) {
    SettingsWindow::show(std::nullopt);
    SettingsMainWindow* first = window();
    SettingsView* content = view();
    window()->close();
    EXPECT_FALSE(first->isVisible());
    SettingsWindow::show(QString("battery"));
    // A show without a pane keeps the current one, which is why the title at the end is still that
    // of "battery" and not "General".
    SettingsWindow::show(std::nullopt);
    window()->showMinimized();
    SettingsWindow::show(std::nullopt);
    EXPECT_EQ(window(), first);
    EXPECT_EQ(view(), content);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());
    int windows = 0;
    // topLevelWidgets() lists hidden windows too, so a second window left behind unseen would be
    // counted. Each comparison adds 0 or 1.
    for (QWidget* w : QApplication::topLevelWidgets()) windows += qobject_cast<SettingsMainWindow*>(w) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(window()->windowTitle(), "Battery & Fans");
}

TEST_F(SettingsWindowTest, AnotherPaneLeavesTheSearchAndTheSamePaneKeepsIt) {
    SettingsWindow::show(std::nullopt);
    type("caffeine");
    ASSERT_NE(view()->searchResults(), nullptr);
    EXPECT_EQ(view()->detail(), view()->searchResults());
    // While results fill the detail area, the current pane loses its highlight in the sidebar,
    // though it remains the current pane.
    EXPECT_FALSE(view()->sidebar()->highlighted("general"));

    SettingsWindow::show(QString("battery"));
    EXPECT_EQ(window()->windowTitle(), "Battery & Fans");
    EXPECT_EQ(view()->query(), "");
    // The query in the view and the text in the field are checked apart: leaving the search must
    // reset both, or the field would show a word that is no longer searched.
    EXPECT_EQ(view()->sidebar()->searchField()->text(), "");
    auto* pane = qobject_cast<PaneView*>(view()->detail());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->paneID(), "battery");
    EXPECT_TRUE(view()->sidebar()->highlighted("battery"));

    type("x");
    // "battery" is already the current pane, so this show changes nothing and the results for "x"
    // stay in front. Compare the show above, which switched from "general" and dropped the query.
    SettingsWindow::show(QString("battery"));
    EXPECT_EQ(view()->query(), "x");
    EXPECT_EQ(view()->detail(), view()->searchResults());
    // So does a click on the shown pane's own entry.
    view()->sidebar()->entry("battery")->click();
    EXPECT_EQ(view()->query(), "x");
    view()->sidebar()->entry("home")->click();
    EXPECT_EQ(view()->query(), "");
    EXPECT_EQ(window()->windowTitle(), "Home");
}

// An id that matches no pane is accepted: the title falls back to "Settings", the detail area
// stays empty and no entry is highlighted.
TEST_F(SettingsWindowTest, AnUnknownPaneShowsNothingUntilAnEntryIsChosen) {
    SettingsWindow::show(QString("no such pane"));
    EXPECT_EQ(window()->windowTitle(), "Settings");
    EXPECT_EQ(view()->detail(), nullptr);
    for (const QString& id : view()->sidebar()->entryIDs())
        EXPECT_FALSE(view()->sidebar()->highlighted(id)) << id.toStdString();
    // A single space is a search too.
    type(" ");
    ASSERT_NE(view()->searchResults(), nullptr);
    // The query is not trimmed, so the space matches each title or subtitle of two or more words,
    // hence the large number.
    EXPECT_GT(view()->searchResults()->results().size(), 100);

    // With no valid pane before it, a click on an entry still ends the search and fills the detail
    // area.
    view()->sidebar()->entry("calls")->click();
    EXPECT_EQ(window()->windowTitle(), "Calls & Messages");
    EXPECT_EQ(qobject_cast<PaneView*>(view()->detail())->paneID(), "calls");
}

TEST_F(SettingsWindowTest, CloseAndReopenKeepThePaneTheSearchAndTheFolds) {
    SettingsWindow::show(QString("general"));
    // Kept to compare addresses later: the same PaneView must come back after the search, and a
    // different one after a visit to another pane.
    PaneView* pane = view()->paneView();
    SectionView* menuBar = nullptr;
    for (SectionView* s : pane->sections())
        if (s->section().title == QString("Menu Bar")) menuBar = s;
    ASSERT_NE(menuBar, nullptr);
    menuBar->header()->click();
    EXPECT_TRUE(menuBar->collapsed());
    QScrollBar* bar = pane->scrollArea()->verticalScrollBar();
    // Folding the section changes the page height. The pending layout has to run first, or the
    // scroll range read next would be the one from before the fold.
    QCoreApplication::processEvents();
    // A scroll bar clamps its value to its maximum, so with a shorter range the position 40 could
    // not be set and the later check would mean nothing.
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(40);
    type("sound");

    window()->close();
    SettingsWindow::show(std::nullopt);
    EXPECT_EQ(view()->query(), "sound");
    EXPECT_EQ(view()->sidebar()->searchField()->text(), "sound");
    EXPECT_EQ(view()->detail(), view()->searchResults());

    // Emptying the field ends the search and puts the hidden pane view back. Fold and scroll
    // position survive because it is the same object, not one rebuilt from saved values.
    view()->sidebar()->searchField()->clear();
    EXPECT_EQ(view()->detail(), pane);
    EXPECT_TRUE(menuBar->collapsed());
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(window()->windowTitle(), "General");

    // Another pane and back: a new view, unfolded, at the top.
    view()->sidebar()->entry("home")->click();
    view()->sidebar()->entry("general")->click();
    // From here on the first view serves just as an address to compare; menuBar and bar belong to
    // it and are not touched after the switch.
    PaneView* again = view()->paneView();
    EXPECT_NE(again, pane);
    for (SectionView* s : again->sections()) EXPECT_FALSE(s->collapsed());
    EXPECT_EQ(again->scrollArea()->verticalScrollBar()->value(), 0);
}

TEST_F(SettingsWindowTest, TheContentNeverShrinksBelowItsMinimum) {
    SettingsWindow::show(std::nullopt);
    window()->resize(300, 200);
    // Lets the layout settle before the content is measured, so that the sizes are those after the
    // resize.
    QCoreApplication::processEvents();
    EXPECT_GE(view()->width(), 640);
    EXPECT_GE(view()->height(), 480);
    window()->resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_GT(view()->width(), 700);
}

// No row makes a page wider than the detail area, even at the window's least width: nothing is
// cut off at the right.
TEST_F(SettingsWindowTest, EveryPaneFitsTheDetailAreaAtTheLeastWidth) {
    SettingsWindow::show(std::nullopt);
    // 640 is the least content width that the test above checks.
    window()->resize(640, 600);
    for (const Pane& pane : panes()) {
        // Goes through the shared state rather than a show or a click; the view follows the state
        // and swaps its pane.
        SettingsState::shared().setPane(pane.id);
        // Fetched anew in each round, because changing the pane replaces the view and its scroll
        // area.
        QScrollArea* scroll = view()->paneView()->scrollArea();
        // Before the first layout both widths can be 0, and 0 <= 0 would pass without testing
        // anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->widget()->width() > 0 && scroll->viewport()->width() > 0; }));
        QCoreApplication::processEvents();
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << pane.id.toStdString();
    }
}

TEST_F(SettingsWindowTest, TheMenuItemsActOnTheWindowTheProgramAndTheFocusedField) {
    SettingsWindow::show(std::nullopt);
    QLineEdit* field = view()->sidebar()->searchField();
    window()->activateWindow();
    field->setFocus();
    // The Edit items act on the widget with the keyboard focus, and Qt reports one just in an
    // active window, so nothing below holds until activation is done.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClicks(field, "abc");
    action("Select All")->trigger();
    action("Cut")->trigger();
    EXPECT_EQ(field->text(), "");
    // Cutting must go through the field's ordinary editing, so that the query follows the text.
    // Checking the field alone would miss a search left running on "abc".
    EXPECT_EQ(view()->query(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    action("Paste")->trigger();
    EXPECT_EQ(view()->query(), "abc");
    // One undo takes back the whole paste, not one letter, and redo restores it in one step.
    action("Undo")->trigger();
    EXPECT_EQ(field->text(), "");
    action("Redo")->trigger();
    EXPECT_EQ(field->text(), "abc");
    action("Copy")->trigger();

    // Without a text input to act on, the Edit items do nothing.
    field->clearFocus();
    // Read after the focus is cleared and possibly null; what counts is that the two items leave
    // it as it was.
    QWidget* before = QApplication::focusWidget();
    action("Select All")->trigger();
    action("Paste")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), before);

    // Quitting is a signal that others act on, so the spy can count the request while the test
    // carries on.
    QSignalSpy quit(&AppQuit::shared(), &AppQuit::requested);
    action("Quit Lumbra")->trigger();
    EXPECT_EQ(quit.size(), 1);
    action("Minimize")->trigger();
    EXPECT_TRUE(window()->isMinimized());
    // Brings the window back from being minimized, so that the next check sees the effect of Hide
    // and not of the step before.
    SettingsWindow::show(std::nullopt);
    action("Hide Lumbra")->trigger();
    EXPECT_FALSE(window()->isVisible());
    SettingsWindow::show(std::nullopt);
    // Ctrl+W reaches Close through the menu bar.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // Qt matches shortcuts against the active window, hence the wait above; the key goes to the
    // window itself, not to a menu item.
    QTest::keyClick(window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(SettingsWindow::window(), window());
}

// No handlers are installed in these tests. The three items that need one are greyed out, while
// Hide works on the window itself and stays enabled.
TEST_F(SettingsWindowTest, WithoutTheProgramsHandlersItsItemsAreDisabled) {
    SettingsWindow::show(std::nullopt);
    EXPECT_FALSE(action("About Lumbra")->isEnabled());
    EXPECT_FALSE(action("Settings…")->isEnabled());
    EXPECT_FALSE(action("Feature Tour…")->isEnabled());
    EXPECT_TRUE(action("Hide Lumbra")->isEnabled());
}

// MARK: The frame

TEST(SettingsWindowFrame, PlacementOfSavedAndDefaultFrames) {
    // The free area, used for centring. The list below holds the full screens, used to decide
    // whether a saved frame is still visible anywhere.
    const QRect primary(0, 30, 1920, 1050); // below a 30 px panel
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize size(700, 720);
    struct Case {
        const char* name;
        std::optional<QRect> saved;
        QRect expected;
    };
    // Centring 700x720 gives x = (1920 - 700) / 2 = 610 and y = 30 + (1050 - 720) / 2 = 195. The
    // 1400 px frame would get y = 30 - 175 = -145, so its top is held at 30. The frame at x = -500
    // still shows 200 px and is left alone. A frame at 0,0 counts as having no position, though it
    // lies on a screen: its size is kept and it is centred.
    const Case cases[] = {
        {"nothing saved: centred", std::nullopt, QRect(610, 195, 700, 720)},
        {"saved on the primary screen", QRect(100, 120, 800, 700), QRect(100, 120, 800, 700)},
        {"saved on the second screen", QRect(2000, 50, 700, 720), QRect(2000, 50, 700, 720)},
        {"partly on a screen stays", QRect(-500, 100, 700, 720), QRect(-500, 100, 700, 720)},
        {"saved at the origin: centred at its size", QRect(0, 0, 900, 700), QRect(510, 205, 900, 700)},
        {"on no connected screen: centred on the primary", QRect(5000, 3000, 700, 720), QRect(610, 195, 700, 720)},
        {"taller than the screen: its top on it", QRect(-9000, 0, 800, 1400), QRect(560, 30, 800, 1400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsMainWindow::placement(c.saved, size, screens, primary), c.expected) << c.name;
}

// A frame is exactly four whole numbers: x, y, width, height. Spaces around them are allowed and
// positions may be negative, as on a screen left of the primary one, but a size must be positive
// and within reason. Anything else yields no frame rather than a partly read one.
TEST(SettingsWindowFrame, TheSavedTextIsReadStrictly) {
    EXPECT_EQ(SettingsMainWindow::parseFrame("100,120,800,700"), QRect(100, 120, 800, 700));
    EXPECT_EQ(SettingsMainWindow::parseFrame(" -40, 10 ,700,720"), QRect(-40, 10, 700, 720));
    EXPECT_EQ(SettingsMainWindow::frameText(QRect(-40, 10, 700, 720)), "-40,10,700,720");
    for (const char* bad : {"", "abc", "1,2,3", "1,2,3,4,5", "1,2,0,700", "1,2,700,-5", "1,2,99999999,700",
                            "1.5,2,700,700", "1,2,nan,700"})
        EXPECT_EQ(SettingsMainWindow::parseFrame(bad), std::nullopt) << bad;
}

TEST(SettingsWindowFrame, TheFrameIsKeptWhenTheWindowHidesAndPutBackOnTheNextLaunch) {
    registerSettingDefaults();
    Defaults& d = Defaults::shared();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect saved(area.left() + 20, area.top() + 30, 720, 740);
    // Must be stored before the window is built, because the constructor reads it: the geometry is
    // checked before show.
    d.set(SettingsMainWindow::kFrameKey, SettingsMainWindow::frameText(saved));
    {
        SettingsMainWindow w(SettingsState::shared(), d, {});
        EXPECT_EQ(w.geometry(), saved);
        w.show();
        w.setGeometry(area.left() + 40, area.top() + 50, 760, 700);
        w.close();
        // Read while the window object still exists, so the value must have been written on hiding
        // and not on destruction.
        EXPECT_EQ(d.stringOr(SettingsMainWindow::kFrameKey, {}),
                  SettingsMainWindow::frameText(QRect(area.left() + 40, area.top() + 50, 760, 700)));
    }
    // A monitor unplugged since: the frame lies on no screen now.
    d.set(SettingsMainWindow::kFrameKey, "-15000,-15000,720,740");
    SettingsMainWindow lost(SettingsState::shared(), d, {});
    EXPECT_TRUE(area.intersects(lost.geometry()));
    // Just the position is given up; the saved size is kept, unlike the damaged value below, which
    // loses both.
    EXPECT_EQ(lost.geometry().size(), QSize(720, 740));
    // A damaged value is no frame: the default size, centred.
    d.set(SettingsMainWindow::kFrameKey, "wide");
    SettingsMainWindow fresh(SettingsState::shared(), d, {});
    EXPECT_EQ(fresh.geometry().width(), 700);
    EXPECT_LE(std::abs(fresh.geometry().center().x() - area.center().x()), 1);
}
