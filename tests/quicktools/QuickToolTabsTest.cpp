// The calculator, quick-search, to-do and notes tabs as real widgets offscreen: what typing,
// Return and clicks do to their models, the clipboard and what they show.
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Pasteboard.h"
#include "quicktools/calculator/CalcHistory.h"
#include "quicktools/calculator/CalculatorTab.h"
#include "quicktools/notes/Notes.h"
#include "quicktools/notes/NotesTab.h"
#include "quicktools/search/Engines.h"
#include "quicktools/search/SearchTab.h"
#include "quicktools/todo/TodoTab.h"
#include "quicktools/todo/Todos.h"
#include "support/OffMain.h"
#include "ui/IslandButton.h"
#include "ui/Placeholder.h"
#include "ui/QuietButton.h"
#include "ui/SymbolButton.h"
#include "ui/TextLine.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Empties the field first, then sends the keys one by one as a user would, so the tab reacts to
// each change of the text.
void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

void press(QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }

// The ASSERT needs a function returning void, and on failure it leaves only this helper: the
// calling test goes on.
template <class T> void show(T& tab) {
    tab.resize(460, 260);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
}

class CalculatorTabTest : public ::testing::Test {
protected:
    // The order counts: the history is built on the store and the tab on the history, and they are
    // destroyed the other way round.
    Defaults store{QString()};
    CalcHistory history{store};
    CalculatorTab tab{history};
};

TEST_F(CalculatorTabTest, ConfirmRecordsCopiesAndContinuesFromTheAnswer) {
    show(tab);
    EXPECT_EQ(tab.input()->placeholderText(), "Type a sum — 12% of 80 is 12%*80, sqrt(2), 2^10");
    // Known text on the clipboard, so the "14" found later must come from Return.
    Pasteboard::copyText("before");
    type(tab.input(), "2+3*4");
    EXPECT_EQ(tab.resultText(), "= 14");
    press(tab.input());
    EXPECT_EQ(history.entries(), QStringList{"2+3*4 = 14"});
    EXPECT_EQ(Pasteboard::text(), "14");
    // The field now holds the answer instead of the sum, so further typing can continue from it.
    EXPECT_EQ(tab.input()->text(), "14");
    ASSERT_EQ(tab.entryButtons().size(), 1);
    EXPECT_EQ(tab.entryButtons()[0]->toolTip(), "Copy the answer");

    // The entry keeps the input as typed; the answer is the formatted value.
    type(tab.input(), "1,000 × 3");
    press(tab.input());
    // The newest entry is first. The comma and the multiplication sign stay in the typed part,
    // while the answer is written without grouping.
    EXPECT_EQ(history.entries().value(0), "1,000 × 3 = 3000");
}

TEST_F(CalculatorTabTest, IncompleteInputDoesNothing) {
    show(tab);
    Pasteboard::copyText("before");
    type(tab.input(), "2+");
    EXPECT_EQ(tab.resultText(), "");
    // Return on an unfinished sum must leave all three alone: the history, the clipboard and the
    // typed text.
    press(tab.input());
    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_EQ(Pasteboard::text(), "before");
    EXPECT_EQ(tab.input()->text(), "2+");
}

TEST_F(CalculatorTabTest, EntriesCopyTheTextAfterTheLastEqualsAndClearEmpties) {
    // In the first entry, text after the first equals sign would be "b = 42"; the expected "42"
    // needs the last one.
    history.setEntries({"a = b = 42", "1+1 = 2"});
    show(tab);
    const QList<QWidget*> buttons = tab.entryButtons();
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(Pasteboard::text(), "42");
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(Pasteboard::text(), "2");
    // Copying an answer neither removes its entry nor adds another.
    EXPECT_EQ(history.entries().size(), 2);

    QTest::mouseClick(tab.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_TRUE(tab.entryButtons().isEmpty());
    // The stored list must be empty too, or the entries would be back when the history is next
    // read from the store.
    EXPECT_FALSE(store.object("calc.history").toStringList().size());
}

class SearchTabTest : public ::testing::Test {
protected:
    // Only the engines are named here, but members are built in declaration order: the store they
    // use and the list and counter their callbacks write to stand before them and are ready.
    SearchTabTest() : engines(store, {[this](const QUrl& url) { opened << url; }, [this] { ++closed; }}) {}
    Defaults store{QString()};
    QList<QUrl> opened;
    int closed = 0;
    Engines engines;
};

TEST_F(SearchTabTest, ChipClickMovesTheHighlightAndPlaceholderWithoutOpening) {
    SearchTab tab(engines);
    show(tab);
    ASSERT_EQ(tab.chips().size(), 9);
    EXPECT_TRUE(tab.chips()[0]->selected());
    EXPECT_EQ(tab.field()->placeholderText(), "Search Google — or \"gh lumbra\" for GitHub");

    QTest::mouseClick(tab.chips()[5], Qt::LeftButton); // GitHub
    // The chips are fetched again after this instead of being kept from before the click, since a
    // change may replace them.
    settleQueued();
    EXPECT_EQ(engines.selected(), "GitHub");
    ASSERT_EQ(tab.chips().size(), 9);
    // Checks both directions: GitHub is highlighted and each other chip is not, including the one
    // selected before.
    for (EngineChip* chip : tab.chips())
        EXPECT_EQ(chip->selected(), chip->text() == "GitHub") << chip->text().toStdString();
    EXPECT_EQ(tab.chips()[5]->fill(), Look::withOpacity(Look::named(NamedColor::Blue), 0.35));
    EXPECT_EQ(tab.field()->placeholderText(), "Search GitHub — or \"gh lumbra\" for GitHub");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(closed, 0);
}

TEST_F(SearchTabTest, SubmitSearchesEmptiesTheFieldAndRecentsSearchAgain) {
    SearchTab tab(engines);
    show(tab);
    EXPECT_TRUE(tab.recentButtons().isEmpty());
    // Return in an empty field neither opens a page nor closes the panel.
    press(tab.field());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(closed, 0);

    // The keyword picks the engine for this one search and is cut off: the recent query below is
    // "lumbra", not "gh lumbra".
    type(tab.field(), "gh lumbra");
    press(tab.field());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), "github.com");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(tab.field()->text(), "");
    type(tab.field(), "cats");
    press(tab.field());
    settleQueued();
    ASSERT_EQ(tab.recentButtons().size(), 2);
    EXPECT_EQ(tab.recentButtons()[0]->text(), "cats");
    EXPECT_EQ(tab.recentButtons()[1]->text(), "lumbra");

    // Recent queries carry no keyword: they search with the selected engine.
    QTest::mouseClick(tab.recentButtons()[1], Qt::LeftButton);
    settleQueued();
    ASSERT_EQ(opened.size(), 3);
    // "lumbra" was first searched on GitHub through its keyword. The recent query lost that, so it
    // now goes to Google, which is still the selected engine.
    EXPECT_EQ(opened[2].host(), "www.google.com");
    // Searching a recent query again moves it to the front instead of listing it twice.
    EXPECT_EQ(engines.recents(), (QStringList{"lumbra", "cats"}));
    EXPECT_EQ(tab.recentButtons()[0]->text(), "lumbra");
}

TEST_F(SearchTabTest, ACustomEngineGetsAChipAfterTheBuiltInOnes) {
    SearchTab tab(engines);
    show(tab);
    engines.add({"Docs", "https://docs.example.org/?q=%@", "d"});
    settleQueued();
    ASSERT_EQ(tab.chips().size(), 10);
    EXPECT_EQ(tab.chips()[9]->text(), "Docs");
    // This engine shares only its name with the one added above, and that is enough to remove it:
    // ten chips become nine again.
    engines.remove({"Docs", "", ""});
    settleQueued();
    EXPECT_EQ(tab.chips().size(), 9);
}

TEST(TodoTabTest, AddTickClearAndThePlaceholder) {
    Defaults store{QString()};
    Todos todos(store);
    TodoTab tab(todos);
    show(tab);
    EXPECT_TRUE(tab.placeholder()->isVisible());
    EXPECT_EQ(tab.placeholder()->text(), "Nothing to do. Add a task above.");
    EXPECT_FALSE(tab.list()->isVisible());
    EXPECT_FALSE(tab.clearCompleted()->isVisible());
    EXPECT_EQ(tab.field()->placeholderText(), "Add a task");

    // Return in an empty field adds no task.
    press(tab.field());
    EXPECT_TRUE(todos.items().isEmpty());
    type(tab.field(), "A");
    press(tab.field());
    type(tab.field(), "B");
    press(tab.field());
    EXPECT_EQ(tab.field()->text(), "");
    ASSERT_EQ(tab.rows().size(), 2);
    // New tasks go on top, so A, added first, is row 1 from here on.
    EXPECT_EQ(tab.rows()[0].text->text(), "B");
    EXPECT_TRUE(tab.list()->isVisible());
    EXPECT_FALSE(tab.placeholder()->isVisible());

    QTest::mouseClick(tab.rows()[1].tick, Qt::LeftButton); // A
    settleQueued();
    ASSERT_EQ(tab.rows().size(), 2);
    // A ticked task keeps its place and stays in the list, struck through, until the completed
    // ones are cleared.
    EXPECT_EQ(tab.rows()[1].tick->symbol(), "checkmark.circle.fill");
    EXPECT_TRUE(tab.rows()[1].text->font().strikeOut());
    EXPECT_EQ(tab.rows()[0].tick->symbol(), "circle");
    EXPECT_TRUE(tab.clearCompleted()->isVisible());
    EXPECT_EQ(tab.clearCompleted()->text(), "Clear Completed");

    QTest::mouseClick(tab.clearCompleted(), Qt::LeftButton);
    settleQueued();
    // Only A was done, so B is left, and with nothing more to clear the button hides again.
    ASSERT_EQ(tab.rows().size(), 1);
    EXPECT_FALSE(tab.clearCompleted()->isVisible());
    // The cross removes a task that was not ticked, and with the last row gone the placeholder
    // returns.
    QTest::mouseClick(tab.rows()[0].cross, Qt::LeftButton);
    settleQueued();
    EXPECT_TRUE(todos.items().isEmpty());
    EXPECT_TRUE(tab.placeholder()->isVisible());
}

TEST(NotesTabTest, EditsStoreCountAndCopyUntrimmed) {
    Defaults store{QString()};
    QList<HUD> huds;
    // No notes program here, whatever session bus the machine offers the test (the real one is
    // tried in the gnote peer test).
    const auto noGnote = [](const QString&, QObject*, Notes::SaveDone done) { done(Gnote::Outcome::NotInstalled); };
    // Saving answers at once that the program is not installed, and messages are collected in the
    // list instead of being shown.
    Notes notes(store, {noGnote, [&huds](const HUD& h, std::optional<double>) { huds << h; }});
    NotesTab tab(notes);
    show(tab);
    EXPECT_EQ(tab.count()->text(), "0 words");
    tab.editor()->setFocus();
    QTest::keyClicks(tab.editor(), "one two");
    QTest::keyClick(tab.editor(), Qt::Key_Return);
    QTest::keyClicks(tab.editor(), "three");
    EXPECT_EQ(notes.text(), "one two\nthree");
    EXPECT_EQ(store.string("notes.scratch"), "one two\nthree");
    // The line break separates words as a space does: "one two" and "three" make three.
    EXPECT_EQ(tab.count()->text(), "3 words");

    // Set on the model, not typed, so the editor has to follow it. The blank lines around the word
    // must survive in the editor and in the copy, yet do not count as words.
    notes.setText("\n\nword\n");
    EXPECT_EQ(tab.editor()->toPlainText(), "\n\nword\n");
    EXPECT_EQ(tab.count()->text(), "1 words");
    QTest::mouseClick(tab.copyButton(), Qt::LeftButton);
    EXPECT_EQ(Pasteboard::text(), "\n\nword\n");

    EXPECT_EQ(tab.saveButton()->text(), "Save to Notes");
    QTest::mouseClick(tab.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !huds.isEmpty(); }, 5000));
    EXPECT_EQ(huds[0].text.value_or(QString()), Notes::unavailableText());
    // A save that failed must not cost the user the note.
    EXPECT_EQ(notes.text(), "\n\nword\n");
}

} // namespace
