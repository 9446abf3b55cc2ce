// The to-do list and the scratch note as stored models: untrimmed tasks, edits by identity,
// the stored form and its failures, word counts, and the note's hand-over to a notes application.
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/session/PlayerScripting.h"
#include "quicktools/notes/Notes.h"
#include "quicktools/todo/Todos.h"
#include "support/OffMain.h"

#include <QTest>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TodosModel, AddTogglesDeleteAndClearCompleted) {
    Defaults store{QString()};
    Todos todos(store);
    todos.add("A");
    todos.add("B");
    todos.add("");
    todos.add("   ");
    ASSERT_EQ(todos.items().size(), 3);
    EXPECT_EQ(todos.items()[0].text, "   ");
    EXPECT_EQ(todos.items()[1].text, "B");
    EXPECT_EQ(todos.items()[2].text, "A");

    // Same text, different ids: each toggles alone.
    todos.add("B");
    const TodoItem first = todos.items()[0];
    todos.toggle(first);
    EXPECT_TRUE(todos.items()[0].done);
    EXPECT_FALSE(todos.items()[2].done);
    // A stale copy no longer matches and changes nothing.
    todos.toggle(first);
    EXPECT_TRUE(todos.items()[0].done);
    EXPECT_TRUE(todos.anyDone());

    todos.toggle(todos.items()[3]); // "A"
    todos.clearCompleted();
    ASSERT_EQ(todos.items().size(), 2);
    EXPECT_EQ(todos.items()[0].text, "   ");
    EXPECT_EQ(todos.items()[1].text, "B");
    EXPECT_FALSE(todos.anyDone());

    todos.remove(todos.items()[0].id);
    ASSERT_EQ(todos.items().size(), 1);
    EXPECT_EQ(todos.items()[0].text, "B");
}

TEST(TodosModel, SurvivesARestartInOrderWithItsMarks) {
    QTemporaryDir dir;
    const QString file = dir.filePath("store.conf");
    QList<TodoItem> before;
    {
        Defaults store(file);
        Todos todos(store);
        todos.add("one");
        todos.add("two, with \"quotes\"");
        todos.toggle(todos.items()[1]);
        before = todos.items();
        store.sync();
    }
    Defaults store(file);
    EXPECT_EQ(Todos(store).items(), before);
}

TEST(TodosModel, StoredFormAndWhatReadsAsEmpty) {
    const QUuid id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    const QByteArray written = Todos::encode({{id, "x", false}});
    EXPECT_EQ(written, R"([{"done":false,"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x"}])");
    // Either case of the id reads.
    const auto upper = Todos::decode(R"([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","text":"x","done":true}])");
    ASSERT_EQ(upper.size(), 1);
    EXPECT_EQ(upper[0].id, id);
    EXPECT_TRUE(upper[0].done);
    for (const char* bad : {
             R"([{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x"}])",
             R"([{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x","done":false},{"text":"y","done":true}])",
             R"([{"id":"not-a-uuid","text":"x","done":false}])",
             R"([{"id":"{3f2504e0-4f89-11d3-9a0c-0305e82c3301}","text":"x","done":false}])",
             R"([{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x","done":"yes"}])",
             R"({"id":"x"})",
             "garbage",
         })
        EXPECT_TRUE(Todos::decode(bad).isEmpty()) << bad;

    // A bad stored value starts the list empty, and the next change overwrites it.
    Defaults store{QString()};
    store.set("todo.items", QByteArray(R"([{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x"}])"));
    Todos todos(store);
    EXPECT_TRUE(todos.items().isEmpty());
    todos.add("fresh");
    EXPECT_EQ(Todos::decode(store.object("todo.items").toByteArray()).size(), 1);
}

TEST(NotesModel, WordCounts) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"  ", 0},
        {"\n\n \t", 0},
        {"one", 1},
        {"one two\nthree", 3},
        {"  lead  trail  ", 2},
        {"tab\tseparated", 2},
        {"no\u00a0break", 2},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(Notes::wordCount(QString::fromUtf8(text)), count) << text;
}

TEST(NotesModel, BodyAndScriptEscaping) {
    EXPECT_EQ(Notes::htmlBody("a < b & c"), "a &lt; b &amp; c");
    EXPECT_EQ(Notes::htmlBody("x > y"), "x > y");
    EXPECT_EQ(Notes::htmlBody("one\ntwo"), "one<br>two");
    EXPECT_EQ(Notes::htmlBody("&lt;"), "&amp;lt;");

    const QString prefix = "tell application \"Notes\" to make new note with properties {body:";
    EXPECT_EQ(prefix.size(), 64);
    EXPECT_EQ(Notes::scriptSource("say \"hi\""), prefix + R"("say \"hi\""})");
    EXPECT_EQ(Notes::scriptSource("back\\slash"), prefix + R"("back\\slash"})");
    // Trimmed first, so a trailing line feed leaves no "<br>".
    EXPECT_EQ(Notes::scriptSource("\n one\ntwo\n"), prefix + R"("one<br>two"})");
    EXPECT_FALSE(Notes::scriptSource("  \n\n ").has_value());
}

class NotesSave : public ::testing::Test {
protected:
    Defaults store{QString()};
    QStringList scripts;
    QList<HUD> huds;
    QList<std::optional<double>> durations;
    std::optional<QVariantList> answer;

    Notes::Hooks hooks(bool realQueue) {
        Notes::Hooks h;
        if (!realQueue)
            h.runScript = [this](const QString& source, QObject*, Notes::ScriptDone done) {
                scripts << source;
                done(answer);
            };
        h.flash = [this](const HUD& hud, std::optional<double> seconds) {
            huds << hud;
            durations << seconds;
        };
        return h;
    }
};

TEST_F(NotesSave, OnLinuxTheNoteStaysAndTheHudSaysSo) {
    // The real script queue: no notes application can be scripted here.
    Notes notes(store, hooks(true));
    notes.setText("keep me\n");
    notes.saveToNotes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !huds.isEmpty(); }, 5000));
    EXPECT_EQ(huds[0].text.value_or(QString()), "Saving to Notes is not available on Linux");
    EXPECT_EQ(huds[0].icon, "exclamationmark.triangle.fill");
    EXPECT_EQ(huds[0].tint, NamedColors::color(NamedColor::Orange));
    EXPECT_FALSE(durations[0].has_value());
    EXPECT_EQ(notes.text(), "keep me\n");
    EXPECT_EQ(store.string("notes.scratch"), "keep me\n");
}

TEST_F(NotesSave, AScriptThatAnswersEmptiesTheNote) {
    answer = QVariantList{};
    Notes notes(store, hooks(false));
    notes.setText("a < b & c");
    notes.saveToNotes();
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_TRUE(scripts[0].endsWith(R"({body:"a &lt; b &amp; c"})"));
    ASSERT_EQ(huds.size(), 1);
    EXPECT_EQ(huds[0].text.value_or(QString()), "Saved to Notes");
    EXPECT_EQ(huds[0].tint, NamedColors::color(NamedColor::Yellow));
    EXPECT_EQ(durations[0], 1.5);
    EXPECT_EQ(notes.text(), "");
    EXPECT_EQ(store.string("notes.scratch"), "");
}

TEST_F(NotesSave, ABlankNoteSendsNothing) {
    Notes notes(store, hooks(false));
    notes.setText("   \n\n  ");
    notes.saveToNotes();
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_TRUE(huds.isEmpty());
}

TEST(NotesModel, TheNoteSurvivesARestart) {
    QTemporaryDir dir;
    const QString file = dir.filePath("store.conf");
    {
        Defaults store(file);
        Notes(store).setText("line one\nline two, \"quoted\"\n");
        store.sync();
    }
    Defaults store(file);
    EXPECT_EQ(Notes(store).text(), "line one\nline two, \"quoted\"\n");
}

} // namespace
