// The Quick Search pane's engine rows and the Rolleo pane's script row: the add form's enable rule
// and clearing, "Use" and "Delete", the empty list, and the script's word count and storage.
#include "platform/files/Defaults.h"
#include "settings/DynamicRows.h"
#include "settings/EngineRows.h"
#include "settings/RolleoScriptRow.h"
#include "settings/RowHeader.h"
#include "settings/SimpleRow.h"
#include "support/OffMain.h"
#include "ui/IslandButton.h"
#include "ui/TextBlock.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The user's list in memory, with the model's add-by-name and remove-by-name rules.
class FakeEngines : public EngineSource {
public:
    // Own is the live list that add() and remove() change; the other two are fixed. The third
    // field is the shortcut key, empty for the examples.
    QList<Entry> list(List which) const override {
        if (which == List::Own) return own;
        if (which == List::Examples)
            return {{"Kagi", "https://kagi.com/search?q=%@", ""}, {"npm", "https://www.npmjs.com/search?q=%@", ""}};
        return {{"Google", "https://www.google.com/search?q=%@", "g"},
                {"GitHub", "https://github.com/search?q=%@", "gh"}};
    }
    void add(const Entry& e) override {
        // A name already present returns before the signal, so a refused add tells no listener.
        // The address plays no part in the check.
        for (const Entry& o : own)
            if (o.name == e.name) return;
        own << e;
        emit changed();
    }
    void remove(const Entry& e) override {
        // Takes out every entry of that name and signals even when none matched.
        own.removeIf([&](const Entry& o) { return o.name == e.name; });
        emit changed();
    }
    QList<Entry> own;
};

// findChild gives null for a row without a RowHeader, and titleOf uses the result at once, so it
// suits only rows that have one.
RowHeader* headerOf(QWidget* row) { return row->findChild<RowHeader*>(); }
QString titleOf(QWidget* row) { return headerOf(row)->title()->text(); }

TEST(AddEngineRowTest, NeedsANameAndAPlaceholderAndEmptiesAfterEachPress) {
    FakeEngines engines;
    AddEngineRow row(engines);
    EXPECT_EQ(row.nameField()->placeholderText(), "Name — shown on its button in the Quick Search tab");
    EXPECT_EQ(row.urlField()->placeholderText(), "Search URL — the results address with %@ for the query");
    EXPECT_EQ(row.keyField()->placeholderText(), "Shortcut — letters and numbers, no space (optional)");
    // The button needs a name that isn't empty and an address containing "%@". The name isn't
    // trimmed, so a single space passes, while "docs" and "%" fail for want of the whole
    // placeholder.
    const struct {
        const char* name;
        const char* url;
        bool enabled;
    } cases[] = {
        {"", "", false},
        {"Docs", "docs", false},
        {"Docs", "https://docs.example/?q=%@", true},
        {"", "https://docs.example/?q=%@", false},
        {" ", "%@", true},
        {"Docs", "%", false},
    };
    // One row goes through all the cases, so the button has to switch off again as well as on.
    for (const auto& c : cases) {
        row.nameField()->setText(c.name);
        row.urlField()->setText(c.url);
        EXPECT_EQ(row.addButton()->isEnabled(), c.enabled) << c.name << " / " << c.url;
    }

    row.nameField()->setText(" Docs ");
    row.urlField()->setText("https://docs.example/?q=%@");
    row.keyField()->setText("d d");
    QTest::mouseClick(row.addButton(), Qt::LeftButton);
    ASSERT_EQ(engines.own.size(), 1);
    // The text is handed over as typed: the spaces around the name and inside the key are kept.
    EXPECT_EQ(engines.own[0].name, " Docs ");
    EXPECT_EQ(engines.own[0].key, "d d");
    EXPECT_TRUE(row.nameField()->text().isEmpty());
    EXPECT_TRUE(row.urlField()->text().isEmpty());
    EXPECT_TRUE(row.keyField()->text().isEmpty());
    // Clearing the fields breaks the enable rule again, so a second press can't add an empty
    // engine.
    EXPECT_FALSE(row.addButton()->isEnabled());

    // A second engine of the same name changes nothing, and the form is cleared all the same.
    row.nameField()->setText(" Docs ");
    // Only the address differs, which shows that the name alone makes it a duplicate.
    row.urlField()->setText("https://other.example/?q=%@");
    QTest::mouseClick(row.addButton(), Qt::LeftButton);
    EXPECT_EQ(engines.own.size(), 1);
    EXPECT_TRUE(row.nameField()->text().isEmpty());
}

TEST(EngineRowsTest, OwnExamplesAndBuiltInLists) {
    FakeEngines engines;
    // All three lists share one source, so a press in one reaches the others through changed().
    EngineRows own("engines", engines);
    EngineRows examples("exampleEngines", engines);
    EngineRows builtIn("builtInEngines", engines);

    // An empty list still has one row, the placeholder, so the row count alone doesn't give the
    // number of engines.
    ASSERT_EQ(own.rows().size(), 1);
    ASSERT_NE(qobject_cast<SimpleRow*>(own.rows()[0]), nullptr);
    EXPECT_EQ(titleOf(own.rows()[0]), "No engines yet");

    ASSERT_EQ(builtIn.rows().size(), 2);
    EXPECT_EQ(titleOf(builtIn.rows()[1]), "GitHub");
    EXPECT_EQ(headerOf(builtIn.rows()[1])->subtitle(), nullptr);
    // The trailing slot holds either a text or a button, and the cast tells which: a keyword here,
    // "Use" or "Delete" further down.
    auto* keyword = qobject_cast<TextBlock*>(headerOf(builtIn.rows()[1])->trailing());
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->text(), "gh");

    // "Use" copies an example; the example stays in its list, marked as added, with nothing more
    // to press, while the other example keeps its "Use".
    ASSERT_EQ(examples.rows().size(), 2);
    auto* use = qobject_cast<IslandButton*>(headerOf(examples.rows()[0])->trailing());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->text(), "Use");
    EXPECT_EQ(headerOf(examples.rows()[0])->subtitle()->text(), "https://kagi.com/search?q=%@");
    QTest::mouseClick(use, Qt::LeftButton);
    // Queued work has to run before the rows are read again. They are then fetched afresh from
    // rows(), since a pointer taken before the press may belong to a row that was replaced.
    settleQueued();
    EXPECT_EQ(engines.own.size(), 1);
    EXPECT_EQ(examples.rows().size(), 2);
    // With no button left there, the same example can't be pressed a second time.
    EXPECT_EQ(qobject_cast<IslandButton*>(headerOf(examples.rows()[0])->trailing()), nullptr);
    auto* added = qobject_cast<TextBlock*>(headerOf(examples.rows()[0])->trailing());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text(), "Added");
    auto* other = qobject_cast<IslandButton*>(headerOf(examples.rows()[1])->trailing());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text(), "Use");
    ASSERT_EQ(own.rows().size(), 1);
    EXPECT_EQ(titleOf(own.rows()[0]), "Kagi");

    // "Delete" removes it from the user's list only.
    auto* del = qobject_cast<IslandButton*>(headerOf(own.rows()[0])->trailing());
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->text(), "Delete");
    QTest::mouseClick(del, Qt::LeftButton);
    settleQueued();
    EXPECT_TRUE(engines.own.isEmpty());
    // One row both before and after the delete: first Kagi, now the placeholder, so the title is
    // what tells them apart.
    ASSERT_EQ(own.rows().size(), 1);
    EXPECT_EQ(titleOf(own.rows()[0]), "No engines yet");
    EXPECT_EQ(examples.rows().size(), 2);
    use = qobject_cast<IslandButton*>(headerOf(examples.rows()[0])->trailing());
    ASSERT_NE(use, nullptr) << "offered again once deleted";
    EXPECT_EQ(use->text(), "Use");
}

TEST(RolleoScriptRowTest, CountsWordsAndStoresEveryKeystroke) {
    Defaults store{QString()};
    RolleoScriptRow row(nullptr, store);
    EXPECT_EQ(row.count()->text(), "0 words");
    EXPECT_TRUE(row.editor()->toPlainText().isEmpty());
    row.editor()->setFocus();
    QTest::keyClicks(row.editor(), "  one");
    // The label keeps the plural for one word.
    EXPECT_EQ(row.count()->text(), "1 words");
    // The store gets the text exactly as typed, leading spaces included, although the count
    // ignores them.
    EXPECT_EQ(store.string("rolleo.script"), "  one");
    QTest::keyClick(row.editor(), Qt::Key_Return);
    QTest::keyClicks(row.editor(), "two  ");
    EXPECT_EQ(row.count()->text(), "2 words");
    // The Return key is stored as a newline, which also parts the two words.
    EXPECT_EQ(store.string("rolleo.script"), "  one\ntwo  ");

    // Any run of white space counts as one gap, including line breaks and the wide space U+2003,
    // and text made only of white space has no words.
    const std::pair<const char*, int> cases[] = {{"", 0}, {" \n\t ", 0}, {"a\u2003b", 2}, {"one\n\n two", 2}};
    for (const auto& [text, n] : cases) EXPECT_EQ(RolleoScriptRow::wordCount(QString::fromUtf8(text)), n) << text;

    store.set("rolleo.script", "stored before");
    // A row built later starts from the stored text, not from an empty editor.
    RolleoScriptRow again(nullptr, store);
    EXPECT_EQ(again.editor()->toPlainText(), "stored before");
}

} // namespace
