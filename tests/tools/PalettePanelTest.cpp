// The palette as a whole, on the offscreen platform: opening and closing, the keys, and where the
// panel goes.
#include "core/NotchModel.h"
#include "island/PillButton.h"
#include "platform/x11/KeyPanel.h"
#include "tools/Palette.h"
#include "tools/PaletteModel.h"
#include "tools/PaletteView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the open palette's entries did, and whether the palette was still open when they did it.
struct Runs {
    QStringList titles;
    // Runs in step with titles: the entry at an index tells about the title at the same index.
    QList<bool> openWhileRunning;
};

// Opens the real palette over a small list of entries whose only action is to note that they ran.
class PalettePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The entries are built when asked for, not here, so a test may change titles before it
        // opens the palette.
        Palette::setProvider([this] { return entries(); });
    }
    void TearDown() override {
        Palette::close();
        // The provider refers to this fixture and must be taken away before the fixture is
        // destroyed, as the palette lives on between tests.
        Palette::setProvider({});
        QCoreApplication::processEvents();
    }

    QList<PaletteItem> entries() {
        QList<PaletteItem> out;
        // The title is captured by value: the entry runs long after the loop variable has gone.
        for (const QString& title : titles) out.append(PaletteItem(title, "timer", [this, title] { ran(title); }));
        return out;
    }
    void ran(const QString& title) {
        runs.titles << title;
        runs.openWhileRunning << Palette::isOpen();
    }
    // Opens the palette and waits until its field has the keyboard.
    void open() {
        ASSERT_FALSE(Palette::isOpen());
        Palette::show();
        ASSERT_TRUE(Palette::isOpen());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Palette::panel()));
        // Keys are sent to the widget with the focus, so typing before the field has it would go
        // astray. An ASSERT that fails here leaves only this helper, not the test.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() == field(); }, 5000));
    }
    static QLineEdit* field() {
        // Without an open panel there is neither view nor field, and the result is null.
        auto* view = Palette::panel() ? Palette::panel()->findChild<PaletteView*>() : nullptr;
        return view ? view->field() : nullptr;
    }
    // Needs a focused widget, so it is for use while the palette is open.
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    QStringList titles{"Turn On Caffeine", "Clean Keyboard", "Open Calculator", "Calendar"};
    Runs runs;
};

} // namespace

TEST_F(PalettePanelTest, OpensCentredUnderTheTopWithTheFieldFocusedAndTheIslandClosed) {
    // The island is opened first, so that finding it closed afterwards shows that the palette
    // closed it.
    NotchModel::shared().open(Tab::Home);
    open();
    EXPECT_FALSE(NotchModel::shared().isOpen());
    KeyPanel* panel = Palette::panel();
    EXPECT_EQ(panel->size(), QSize(620, 420));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel->pos(), Palette::placement(area));
    EXPECT_TRUE(panel->floating());
    ASSERT_NE(Palette::model(), nullptr);
    EXPECT_EQ(Palette::model()->query(), "");
    EXPECT_EQ(Palette::model()->selection(), 0);
    EXPECT_EQ(Palette::model()->shown().size(), 4);
}

TEST(PalettePlacement, CentresAcrossAndDropsTwelvePercentOfTheHeight) {
    struct Case {
        QRect available;
        QPoint expected;
    };
    // Across, the panel of 620 is centred: 1920 + (1280 − 620) / 2 = 2250 on the second screen,
    // and (600 − 620) / 2 = −10 on the narrow one, with no clamping. Down, 12 % of the height is
    // added to the top and rounded: 1024 × 0.12 = 122.88 gives 123.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {650, 130}},     // 1080 × 0.12 = 129.6
        {{0, 25, 1440, 875}, {410, 130}},     // below a top bar: 25 + 105
        {{1920, 0, 1280, 1024}, {2250, 123}}, // a second screen to the right
        {{0, 0, 600, 500}, {-10, 60}},        // narrower than the panel: still centred
    };
    for (const Case& c : cases) EXPECT_EQ(Palette::placement(c.available), c.expected) << c.available.width();
}

TEST_F(PalettePanelTest, ReturnRunsTheSelectionOnlyAfterClosing) {
    open();
    QTest::keyClicks(field(), "cal");
    // "cal" is found in "Open Calculator" and "Calendar". The latter begins with it and is ranked
    // first although it comes last in titles, so one Down reaches the calculator.
    EXPECT_EQ(Palette::model()->shown().size(), 2);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(Palette::isOpen());
    EXPECT_EQ(runs.titles, QStringList{"Open Calculator"});
    // The entry saw the palette already closed, so closing must come before running.
    EXPECT_EQ(runs.openWhileRunning, QList<bool>{false});
}

TEST_F(PalettePanelTest, EnterWorksLikeReturnAndEscapeClosesRunningNothing) {
    open();
    key(Qt::Key_Escape);
    EXPECT_FALSE(Palette::isOpen());
    EXPECT_TRUE(runs.titles.isEmpty());
    open();
    // The Enter key on the number pad has a key code of its own and carries the keypad modifier,
    // so it needs its own check.
    QTest::keyClick(field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(runs.titles, QStringList{"Turn On Caffeine"});
    EXPECT_FALSE(Palette::isOpen());
}

TEST_F(PalettePanelTest, ReturnWithoutAMatchStaysOpenAndRunsNothing) {
    open();
    QTest::keyClicks(field(), "zzz");
    ASSERT_TRUE(Palette::model()->shown().isEmpty());
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_TRUE(Palette::isOpen());
    EXPECT_TRUE(runs.titles.isEmpty());
    EXPECT_EQ(field()->text(), "zzz") << "the keys never reach the field";
}

TEST_F(PalettePanelTest, SixtyRowsAtMostAndDownStopsAtTheSixtieth) {
    titles.clear();
    // Numbered from 0, so the sixtieth row is "Run Task 59".
    for (int i = 0; i < 75; ++i) titles << QString("Run Task %1").arg(i);
    open();
    ASSERT_EQ(Palette::model()->shown().size(), 60);
    // Ten more presses than there are rows: the selection must stay on index 59 instead of
    // wrapping round or running past the end.
    for (int i = 0; i < 70; ++i) key(Qt::Key_Down);
    EXPECT_EQ(Palette::model()->selection(), 59);
    key(Qt::Key_Return);
    EXPECT_EQ(runs.titles, QStringList{"Run Task 59"});
}

TEST_F(PalettePanelTest, TypingPutsTheSelectionBackOnTheFirstRow) {
    open();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(Palette::model()->selection(), 2);
    QTest::keyClick(field(), Qt::Key_C);
    EXPECT_EQ(Palette::model()->selection(), 0);
    // All four titles contain a c, so there is a second row to move to, and the reset after
    // Backspace is a real one.
    key(Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(Palette::model()->selection(), 0) << "deleting is a change of the query too";
    // Up on the first row stays there; it does not jump to the last.
    key(Qt::Key_Up);
    EXPECT_EQ(Palette::model()->selection(), 0);
}

TEST_F(PalettePanelTest, TheKeysWorkWhereverTheFocusIsInThePanel) {
    open();
    auto* list = Palette::panel()->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // Makes sure the field no longer has the focus, or the keys below would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Palette::model()->selection(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(runs.titles, QStringList{"Clean Keyboard"});
}

TEST_F(PalettePanelTest, ASecondShowClosesAndCloseWhenClosedDoesNothing) {
    open();
    // The panel is hidden at once but deleted only later, so the pointer is watched until it turns
    // null.
    QPointer<KeyPanel> first = Palette::panel();
    Palette::show();
    EXPECT_FALSE(Palette::isOpen());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000)) << "the panel is let go";
    // Closing again with nothing open must be harmless, and the model is gone along with the
    // panel.
    Palette::close();
    EXPECT_FALSE(Palette::isOpen());
    EXPECT_EQ(Palette::model(), nullptr);
}

TEST_F(PalettePanelTest, EachOpeningStartsFreshOverANewList) {
    open();
    const QUuid firstId = Palette::model()->items().first().id;
    QTest::keyClicks(field(), "cal");
    key(Qt::Key_Down);
    Palette::close();
    // Shifts the old entries down by one: index 1 now holds the title that was first before, so
    // the ids compared below belong to the same title.
    titles.prepend("Arm Camera Guard");
    open();
    EXPECT_EQ(Palette::model()->query(), "");
    EXPECT_EQ(Palette::model()->selection(), 0);
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(Palette::model()->items().size(), 5);
    EXPECT_NE(Palette::model()->items()[1].id, firstId) << "new ids at every opening";
}

TEST_F(PalettePanelTest, AnotherWindowTakingTheKeyboardClosesIt) {
    open();
    QWidget other;
    other.resize(200, 100);
    // A second top-level window that takes the activation; the palette has to notice the loss by
    // itself, and no entry may run.
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return !Palette::isOpen(); }, 5000));
    EXPECT_TRUE(runs.titles.isEmpty());
}

TEST_F(PalettePanelTest, AClickOnARowClosesThenRunsThatRow) {
    open();
    auto* view = Palette::panel()->findChild<PaletteView*>();
    const QRect row = view->rowRect(2);
    // The rectangle is in the view's coordinates while the click goes to the rows widget, so the
    // position of that widget is subtracted.
    QTest::mouseClick(view->rows(), Qt::LeftButton, {}, row.center() - view->rows()->pos());
    EXPECT_FALSE(Palette::isOpen());
    // Without a query the rows follow the order of titles, so index 2 is the third one. The
    // selection was still on row 0, so it is the clicked row that counts.
    EXPECT_EQ(runs.titles, QStringList{"Open Calculator"});
    EXPECT_EQ(runs.openWhileRunning, QList<bool>{false});
}

TEST_F(PalettePanelTest, TheHeaderButtonOpensAndClosesIt) {
    // The same button is run twice: the first opens the palette and the second, finding it open,
    // closes it.
    PillButtons::run(PillButton::Palette);
    EXPECT_TRUE(Palette::isOpen());
    PillButtons::run(PillButton::Palette);
    EXPECT_FALSE(Palette::isOpen());
}
