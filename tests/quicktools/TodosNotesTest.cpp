// The to-do list and the scratch note as stored models: untrimmed tasks, edits by identity,
// the stored form and its failures, word counts, and the note's hand-over to gnote.
#include "core/NotchModel.h"
#include "platform/files/Defaults.h"
#include "platform/session/Gnote.h"
#include "quicktools/notes/Notes.h"
#include "quicktools/todo/Todos.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"

#include <QTest>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TodosModel, AddTogglesDeleteAndClearCompleted) {
    // Braces are needed: with round brackets this line would declare a function and not a store.
    Defaults store{QString()};
    Todos todos(store);
    todos.add("A");
    todos.add("B");
    todos.add("");
    todos.add("   ");
    // Four adds leave three items: the empty string is dropped, while a task of spaces is kept as
    // typed. New tasks go to the front, so the order is the reverse of the adding.
    ASSERT_EQ(todos.items().size(), 3);
    EXPECT_EQ(todos.items()[0].text, "   ");
    EXPECT_EQ(todos.items()[1].text, "B");
    EXPECT_EQ(todos.items()[2].text, "A");

    // Same text, different ids: each toggles alone.
    todos.add("B");
    // This is a copy taken while the task is still open. The list is now "B", "   ", "B", "A", so
    // indexes 0 and 2 share their text.
    const TodoItem first = todos.items()[0];
    todos.toggle(first);
    EXPECT_TRUE(todos.items()[0].done);
    EXPECT_FALSE(todos.items()[2].done);
    // A stale copy no longer matches and changes nothing.
    todos.toggle(first);
    EXPECT_TRUE(todos.items()[0].done);
    EXPECT_TRUE(todos.anyDone());

    todos.toggle(todos.items()[3]); // "A"
    // The newer "B" and "A" are done at this point, so the blank task and the older "B" remain, in
    // their old order.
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
        // Index 1 is "one", since the second task was put in front of it.
        todos.toggle(todos.items()[1]);
        // The comparison after the reopening covers the ids too, so a list given fresh ids on
        // loading would fail.
        before = todos.items();
        // The values must be in the file before the second store opens it.
        store.sync();
    }
    Defaults store(file);
    EXPECT_EQ(Todos(store).items(), before);
}

TEST(TodosModel, StoredFormAndWhatReadsAsEmpty) {
    const QUuid id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    const QByteArray written = Todos::encode({{id, "x", false}});
    // The bytes are compared exactly: compact JSON, keys in alphabetical order, and the id in
    // lower case without braces.
    EXPECT_EQ(written, R"([{"done":false,"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x"}])");
    // Either case of the id reads.
    const auto upper = Todos::decode(R"([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","text":"x","done":true}])");
    ASSERT_EQ(upper.size(), 1);
    EXPECT_EQ(upper[0].id, id);
    EXPECT_TRUE(upper[0].done);
    // Decoding is all or nothing. The cases are a missing "done", one good entry beside one
    // without an id, an id that is no UUID, an id in braces, a "done" that is not a boolean, an
    // object in place of the array, and text that is not JSON.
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
    // The entry lacks "done", so it fails to decode just as the first case above does.
    store.set("todo.items", QByteArray(R"([{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","text":"x"}])"));
    Todos todos(store);
    EXPECT_TRUE(todos.items().isEmpty());
    todos.add("fresh");
    // One entry means that the new task replaced the unreadable value and was not joined to it.
    EXPECT_EQ(Todos::decode(store.object("todo.items").toByteArray()).size(), 1);
}

TEST(NotesModel, WordCounts) {
    // Words are separated by runs of white space, so leading, trailing and doubled blanks add
    // nothing. The no-break space separates words as well.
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

TEST(NotesModel, TheNewNotesTitleAndContents) {
    // The first line of the trimmed note is the title, and the contents start with the title the
    // note was made with; nothing is escaped (gnote takes plain text).
    const struct {
        const char* text;
        const char* title;
        // The title the note really got, which can differ from the wanted one: "Shopping" may come
        // back as "Shopping (2)", and the contents must then open with that.
        const char* made;
        const char* contents;
    } cases[] = {
        {"a < b & c", "a < b & c", "a < b & c", "a < b & c"},
        {"\n  Shopping \n eggs\n\nmilk\n\n", "Shopping", "Shopping", "Shopping\n eggs\n\nmilk"},
        {"Shopping\neggs", "Shopping", "Shopping (2)", "Shopping (2)\neggs"},
        {"say \"hi\" \\ back", "say \"hi\" \\ back", "say \"hi\" \\ back", "say \"hi\" \\ back"},
        {"  \n\n ", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gnote::title(QString::fromUtf8(c.text)), QString::fromUtf8(c.title)) << c.text;
        // A blank note has no title, so only its empty title is checked and contents() is not
        // called.
        if (*c.title)
            EXPECT_EQ(Gnote::contents(QString::fromUtf8(c.text), QString::fromUtf8(c.made)),
                      QString::fromUtf8(c.contents))
                << c.text;
    }
    // A first line too long for a title keeps its words in the body.
    const QString longLine = QString(90, 'a') + " " + QString(30, 'b');
    // The title is cut at 100 characters: 90 of "a", a space and 9 of "b". The other 21 of "b"
    // open the body, so no word is lost.
    EXPECT_EQ(Gnote::title(longLine), QString(90, 'a') + " " + QString(9, 'b'));
    EXPECT_EQ(Gnote::contents(longLine + "\nmore", Gnote::title(longLine)),
              Gnote::title(longLine) + "\n" + QString(21, 'b') + "\nmore");
}

// Replaces both ways out of Notes with recorders: what was sent for saving, and which HUDs were
// flashed for how long. A test sets the outcome that the save reports.
class NotesSave : public ::testing::Test {
protected:
    Defaults store{QString()};
    QStringList saved;
    QList<HUD> huds;
    QList<std::optional<double>> durations;
    Gnote::Outcome answer = Gnote::Outcome::Saved;

    Notes::Hooks hooks() {
        Notes::Hooks h;
        h.save = [this](const QString& text, QObject*, Notes::SaveDone done) {
            saved << text;
            // The answer comes before save returns, so the tests can check the result right after
            // saveToNotes() without waiting.
            done(answer);
        };
        h.flash = [this](const HUD& hud, std::optional<double> seconds) {
            huds << hud;
            durations << seconds;
        };
        return h;
    }
};

TEST_F(NotesSave, WithoutGnoteOrWhenItRefusesTheNoteStaysAndTheHudSaysWhy) {
    const struct {
        Gnote::Outcome outcome;
        const char* text;
    } cases[] = {
        {Gnote::Outcome::NotInstalled, "No notes application that takes notes (gnote) is installed"},
        {Gnote::Outcome::Refused, "Gnote did not take the note"},
    };
    for (const auto& c : cases) {
        // The recorders belong to the fixture and outlast one case, so they are emptied for the
        // count of one HUD to hold.
        huds.clear();
        durations.clear();
        answer = c.outcome;
        Notes notes(store, hooks());
        notes.setText("keep me\n");
        notes.saveToNotes();
        ASSERT_EQ(huds.size(), 1);
        EXPECT_EQ(huds[0].text.value_or(QString()), c.text);
        EXPECT_EQ(huds[0].icon, "exclamationmark.triangle.fill");
        EXPECT_EQ(huds[0].tint, NamedColors::color(NamedColor::Orange));
        // A failure passes no duration of its own, unlike the 1.5 seconds of a successful save.
        EXPECT_FALSE(durations[0].has_value());
        EXPECT_EQ(notes.text(), "keep me\n");
        // The text reaches the store through setText() alone, and a failed save must leave that
        // copy too.
        EXPECT_EQ(store.string("notes.scratch"), "keep me\n");
    }
}

TEST_F(NotesSave, WithNoNotesApplicationOnTheBusTheRealPathSaysSo) {
    // A private bus that starts nothing: gnote is not there to take the note.
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
        GTEST_SKIP() << why.toStdString();
    QDBusConnection c = QDBusConnection::connectToBus(bus.address(), "notes-no-gnote");
    Notes::Hooks h = hooks();
    // Only the save is the real one. The flash still goes to the recorder, which is how the
    // outcome is seen.
    h.save = Notes::gnoteSave(c);
    Notes notes(store, h);
    notes.setText("keep me");
    notes.saveToNotes();
    // The real save answers later over the bus, so the event loop has to run until the HUD
    // arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !huds.isEmpty(); }, 30000));
    EXPECT_EQ(huds[0].text.value_or(QString()), "No notes application that takes notes (gnote) is installed");
    EXPECT_EQ(notes.text(), "keep me");
    // Qt keeps connections by name for the whole process, so this one is taken out of its list
    // when the test is done with it.
    QDBusConnection::disconnectFromBus("notes-no-gnote");
}

TEST_F(NotesSave, ASavedNoteIsEmptied) {
    Notes notes(store, hooks());
    notes.setText("a < b & c");
    notes.saveToNotes();
    ASSERT_EQ(saved, QStringList{"a < b & c"});
    ASSERT_EQ(huds.size(), 1);
    EXPECT_EQ(huds[0].text.value_or(QString()), "Saved to Notes");
    EXPECT_EQ(huds[0].tint, NamedColors::color(NamedColor::Yellow));
    EXPECT_EQ(durations[0], 1.5);
    EXPECT_EQ(notes.text(), "");
    // The key stays in the store with an empty string. A removed key would read as no value and
    // fail this comparison.
    EXPECT_EQ(store.string("notes.scratch"), "");
}

TEST_F(NotesSave, ABlankNoteSendsNothing) {
    Notes notes(store, hooks());
    notes.setText("   \n\n  ");
    notes.saveToNotes();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(huds.isEmpty());
}

TEST(NotesModel, TheNoteSurvivesARestart) {
    QTemporaryDir dir;
    const QString file = dir.filePath("store.conf");
    {
        Defaults store(file);
        // The temporary Notes is gone at the end of this statement, so the text must have reached
        // the store before sync() runs.
        Notes(store).setText("line one\nline two, \"quoted\"\n");
        store.sync();
    }
    Defaults store(file);
    EXPECT_EQ(Notes(store).text(), "line one\nline two, \"quoted\"\n");
}

} // namespace
