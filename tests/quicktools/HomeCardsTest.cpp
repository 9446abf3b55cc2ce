// The home cards over the calendar, to-do, note, calculator, emoji and launcher models, offscreen,
// each over a model of its own in a state the case sets.
#include "calendar/AgendaCards.h"
#include "platform/base/Clock.h"
#include "platform/base/DayFormat.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PanelFocus.h"
#include "quicktools/calculator/CalcHistory.h"
#include "quicktools/calculator/CalculatorCard.h"
#include "quicktools/emoji/Emoji.h"
#include "quicktools/emoji/EmojiCard.h"
#include "quicktools/launcher/AppsCard.h"
#include "quicktools/launcher/Launcher.h"
#include "quicktools/notes/NoteCard.h"
#include "quicktools/notes/Notes.h"
#include "quicktools/notes/NotesTab.h"
#include "quicktools/todo/TasksCard.h"
#include "quicktools/todo/Todos.h"
#include "support/FakePasteboard.h"
#include "support/TestFiles.h"
#include "ui/IslandButton.h"
#include "ui/LineButton.h"
#include "ui/PlainButton.h"
#include "ui/SymbolButton.h"
#include "ui/TextBlock.h"
#include "ui/TextLine.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Events are placed relative to this moment. It is early enough in the day that the last meeting
// of the Today case, 5 * 1800 s later, starts at 12:30 and is still today.
const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

struct AgendaCardsTest : ::testing::Test {
    // Links and failure messages go into lists instead of to the desktop, so a test can check what
    // would have been opened or reported. Access to both the calendar and the reminders is granted
    // here; tests that need it refused take it back.
    void SetUp() override {
        agenda.openLink = [this](const QUrl& url) { opened << url.toString(); };
        agenda.tellFailure = [this](const QString& text) { failures << text; };
        agenda.setAccess(true, true);
    }
    // The title doubles as the id, with a substitute for an empty title so that the id is not
    // empty. The length is in seconds, half an hour by default.
    static Agenda::Event event(const QString& title, const QDateTime& start, qint64 length = 1800) {
        Agenda::Event e;
        e.id = title.isEmpty() ? QStringLiteral("untitled") : title;
        e.title = title;
        e.start = start;
        e.end = start.addSecs(length);
        return e;
    }
    // The id is the title, so reminders set together in one case need different titles.
    static Agenda::Reminder reminder(const QString& title) {
        Agenda::Reminder r;
        r.id = title;
        r.title = title;
        r.listId = QStringLiteral("Reminders.ics");
        return r;
    }

    // Order matters: the manual clock and the directory are built before the agenda and destroyed
    // after it, so the agenda lives its whole life under the fixed time and with its directory in
    // place.
    ScopedManualClock time{kNow};
    QTemporaryDir dir;
    Agenda agenda{dir.path()};
    QStringList opened;
    QStringList failures;
};

QStringList texts(const QList<TextLine*>& lines) {
    QStringList out;
    for (const TextLine* l : lines) out << l->text();
    return out;
}

} // namespace

TEST_F(AgendaCardsTest, UpNextShowsTheNextTimedEventWithJoinOnlyForAMeeting) {
    // Ran from 9:00 to 9:30, so at 10:00 it is over and must be passed by.
    Agenda::Event over = event("Standup", kNow.addSecs(-3600));
    // Lasts all day today and even carries a meeting link, yet the card must skip it for the timed
    // event that follows.
    Agenda::Event allDay = event("Offsite", QDateTime(kNow.date(), QTime(0, 0)), 86400);
    allDay.allDay = true;
    allDay.url = QUrl("https://meet.google.com/abc-defg-hij");
    Agenda::Event untitled = event("", kNow.addSecs(600));
    // A link to an ordinary page in the notes is no meeting, so this event must not get a Join
    // button.
    untitled.notes = "Agenda: https://example.com/doc";
    const struct {
        const char* name;
        QList<Agenda::Event> events;
        QString title;
        std::optional<QString> join;
    } cases[] = {
        {"no title", {over, allDay, untitled}, "Event", std::nullopt},
        {"a meeting link",
         {[&] {
             Agenda::Event e = event("Review", kNow.addSecs(600));
             e.location = "https://acme.zoom.us/j/42";
             return e;
         }()},
         "Review",
         "https://acme.zoom.us/j/42"},
    };
    for (const auto& c : cases) {
        agenda.setEvents(c.events);
        // A new card for each case, built after the events are set, so this checks what a card
        // shows from the start and not how it follows changes.
        UpNextCard card(agenda, {});
        card.resize(260, 152);
        card.show();
        ASSERT_TRUE(card.title()) << c.name;
        EXPECT_EQ(card.title()->text(), c.title) << c.name;
        // Both cases expect an event 600 s after the fixed time, so the line reads today's short
        // date, a space and the short form of 10:10.
        EXPECT_EQ(card.start()->text(),
                  QLocale().toString(kNow.date(), QLocale::ShortFormat) + " " + DayFormat::shortTime(kNow.addSecs(600)))
            << c.name;
        EXPECT_FALSE(card.empty()) << c.name;
        // Compares only whether there is a button. It has to be an ASSERT, because the lines after
        // the continue use the button and the expected link without checking again.
        ASSERT_EQ(bool(card.join()), bool(c.join)) << c.name;
        if (!c.join) continue;
        EXPECT_EQ(card.join()->text(), "Join");
        // The list is shared by all cases, so links from an earlier one are dropped before the
        // click.
        opened.clear();
        QTest::mouseClick(card.join(), Qt::LeftButton);
        EXPECT_EQ(opened, QStringList{*c.join}) << c.name;
    }
}

TEST_F(AgendaCardsTest, UpNextWithoutAnEventSaysWhy) {
    Agenda::Event over = event("Standup", kNow.addSecs(-3600));
    agenda.setEvents({over});
    UpNextCard card(agenda, {});
    // The card stays the same over both passes and has to follow the change of access. Without
    // access it asks for it, whatever events the agenda holds; with access the only event is the
    // one that ended at 9:30, so nothing is coming up.
    for (const auto& [access, text] :
         std::vector<std::pair<bool, QString>>{{false, "Allow Calendar access"}, {true, "Nothing coming up"}}) {
        agenda.setAccess(access, true);
        ASSERT_TRUE(card.empty()) << access;
        EXPECT_EQ(card.empty()->text(), text);
        EXPECT_FALSE(card.title());
        EXPECT_FALSE(card.join());
    }
    // An event arriving replaces the line.
    agenda.setEvents({event("Lunch", kNow.addSecs(7200))});
    EXPECT_FALSE(card.empty());
    ASSERT_TRUE(card.title());
    EXPECT_EQ(card.title()->text(), "Lunch");
}

TEST_F(AgendaCardsTest, TodayShowsTheFirstFourOfTodaysEventsAndNeverTomorrows) {
    QList<Agenda::Event> events;
    Agenda::Event allDay = event("Holiday", QDateTime(kNow.date(), QTime(0, 0)), 86400);
    allDay.allDay = true;
    allDay.color = QColor(Qt::red);
    events << allDay;
    // Meetings at 10:30, 11:00, 11:30, 12:00 and 12:30. With the holiday that makes six events
    // today, so the four rows leave out meetings 4 and 5.
    for (int i = 1; i <= 5; ++i) events << event(QStringLiteral("Meeting %1").arg(i), kNow.addSecs(i * 1800));
    // Same time of day but the next date: a card that counted 24 hours ahead instead of looking at
    // the date would be at risk of taking it.
    events << event("Tomorrow", kNow.addDays(1));
    agenda.setEvents(events);
    AgendaCard card(agenda, {});
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.title(), "Today");
    EXPECT_FALSE(card.empty());
    ASSERT_EQ(card.rows().size(), 4);
    QStringList titles, times;
    for (const AgendaCard::Row& r : card.rows()) {
        titles << r.title->text();
        times << r.time->text();
    }
    EXPECT_EQ(titles, (QStringList{"Holiday", "Meeting 1", "Meeting 2", "Meeting 3"}));
    EXPECT_EQ(times[0], "All day");
    EXPECT_EQ(times[1], DayFormat::shortTime(kNow.addSecs(1800)));
    // A time with seconds would hold two colons, as in 10:30:00; hours and minutes hold one, or
    // none in a locale with another separator.
    EXPECT_LE(times[1].count(QLatin1Char(':')), 1) << "no seconds";
    EXPECT_EQ(card.rows()[0].color, QColor(Qt::red));

    // The agenda still has events, but none of them today: the existing card has to drop its four
    // rows and show the line instead.
    agenda.setEvents({event("Tomorrow", kNow.addDays(1)), event("Next week", kNow.addDays(6))});
    EXPECT_TRUE(card.rows().isEmpty());
    ASSERT_TRUE(card.empty());
    EXPECT_EQ(card.empty()->text(), "Nothing today");
}

TEST_F(AgendaCardsTest, RemindersShowFourRowsOrWhyThereAreNone) {
    RemindersCard card(agenda, {});
    for (const auto& [access, text] :
         std::vector<std::pair<bool, QString>>{{false, "Allow Reminders access"}, {true, "All done"}}) {
        // The second argument is the reminders' access; the calendar's stays granted, so the text
        // can only depend on the reminders.
        agenda.setAccess(true, access);
        ASSERT_TRUE(card.empty());
        EXPECT_EQ(card.empty()->text(), text);
        EXPECT_TRUE(card.rows().isEmpty());
    }
    // One more than fits: "e" gets no row.
    agenda.setReminders({reminder("a"), reminder("b"), reminder("c"), reminder("d"), reminder("e")});
    EXPECT_FALSE(card.empty());
    QStringList titles;
    for (const RemindersCard::Row& r : card.rows()) {
        titles << r.title->text();
        EXPECT_EQ(r.circle->symbol(), "circle");
    }
    EXPECT_EQ(titles, (QStringList{"a", "b", "c", "d"}));
}

TEST_F(AgendaCardsTest, TheCircleTicksAReminderOffAndTheNextMovesUp) {
    agenda.start();
    // The first read has to be through before reminders are added, so that the list starts from a
    // known state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agenda.reads() > 0; }, 5000));
    agenda.addReminder("first");
    agenda.addReminder("second");
    // Waits for the writes as well as for the list, so the click below does not meet an addition
    // that is still being stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agenda.reminders().size() == 2 && agenda.pendingWrites() == 0; }, 5000));
    RemindersCard card(agenda, {});
    card.resize(260, 152);
    card.show();
    ASSERT_EQ(card.rows().size(), 2);
    // The order of the two is not assumed: the title of whichever comes first is remembered, and
    // the row left after the click must have the other one.
    const QString gone = card.rows().first().title->text();
    QTest::mouseClick(card.rows().first().circle, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.rows().size() == 1; }, 5000));
    EXPECT_NE(card.rows().first().title->text(), gone);
    // Ticking off writes too, and a failed write would have left its message in this list.
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
}

TEST_F(AgendaCardsTest, AnEventReadFromACalendarFileShowsOnUpNextWithJoinAndOnToday) {
    // Gives the iCalendar form of a local time without a zone: 10:10 on the fixed day becomes
    // 20260310T101000. The quotes keep the T a literal letter in the Qt format.
    const auto t = [](const QDateTime& d) { return d.toString("yyyyMMdd'T'HHmmss").toLatin1(); };
    writeFile(dir.filePath("Work.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Sync\r\n"
              "DTSTART:" +
                  t(kNow.addSecs(600)) + "\r\nDTEND:" + t(kNow.addSecs(2400)) +
                  "\r\nLOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Both cards exist before the agenda starts reading, so the event can reach them only through
    // the agenda's change, not through their construction.
    UpNextCard up(agenda, {});
    AgendaCard today(agenda, {});
    agenda.start();
    // Waiting for the button covers the whole way from the file to the card: the event was read,
    // chosen as the next one and its location recognised as a meeting link.
    ASSERT_TRUE(QTest::qWaitFor([&] { return up.join() != nullptr; }, 5000));
    EXPECT_EQ(up.title()->text(), "Sync");
    ASSERT_EQ(today.rows().size(), 1);
    EXPECT_EQ(today.rows().first().title->text(), "Sync");
    QTest::mouseClick(up.join(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"https://meet.google.com/abc-defg-hij"});
}

namespace {

// Each member uses the one before it: the store's file lies in the directory and the list lives in
// the store. They are destroyed in reverse order, so the directory goes last.
struct TasksCardTest : ::testing::Test {
    QTemporaryDir dir;
    Defaults store{dir.filePath("Lumbra.conf")};
    Todos todos{store};

    // Each item gets an id of its own, so items with equal text would still be told apart.
    static TodoItem item(const QString& text, bool done) { return {QUuid::createUuid(), text, done}; }
    QStringList shown(const TasksCard& card) const {
        QStringList out;
        for (const TasksCard::Row& r : card.rows()) out << r.text->text();
        return out;
    }
};

} // namespace

TEST_F(TasksCardTest, ShowsTheFirstFourOpenItemsOrNothingToDo) {
    QList<TodoItem> items;
    // The done items come first on purpose. A card that took the first four of the list and then
    // filtered would show nothing here instead of "open 1" to "open 4".
    for (int i = 1; i <= 5; ++i) items << item(QStringLiteral("done %1").arg(i), true);
    for (int i = 1; i <= 6; ++i) items << item(QStringLiteral("open %1").arg(i), false);
    const struct {
        const char* name;
        QList<TodoItem> items;
        QStringList rows;
    } cases[] = {
        {"five done, six open", items, {"open 1", "open 2", "open 3", "open 4"}},
        {"every item done", items.mid(0, 5), {}},
        {"no items", {}, {}},
    };
    for (const auto& c : cases) {
        todos.setItems(c.items);
        TasksCard card(todos, {});
        EXPECT_EQ(shown(card), c.rows) << c.name;
        // The line and the rows exclude each other: the line is there exactly when no row is.
        EXPECT_EQ(bool(card.empty()), c.rows.isEmpty()) << c.name;
        if (card.empty()) EXPECT_EQ(card.empty()->text(), "Nothing to do") << c.name;
    }
}

TEST_F(TasksCardTest, TheCircleTicksTheItemOffAndStoresTheList) {
    // The done item has index 0 but gets no row, so the first row is "one", at index 1 of the
    // list. A click that used the row number as list index would hit the wrong item.
    const QList<TodoItem> items = {item("done", true), item("one", false), item("two", false)};
    todos.setItems(items);
    TasksCard card(todos, {});
    card.resize(260, 152);
    card.show();
    QTest::mouseClick(card.rows().first().circle, Qt::LeftButton);
    EXPECT_TRUE(todos.items()[1].done);
    EXPECT_FALSE(todos.items()[2].done);
    EXPECT_EQ(shown(card), QStringList{"two"});
    // Decodes what the store holds under the key and compares whole items, so a change that
    // reached only the list in memory would show.
    EXPECT_EQ(Todos::decode(store.object("todo.items").toByteArray()), todos.items()) << "stored as on every change";

    // The item changed elsewhere after its row was drawn: the click leaves the list alone.
    TodoItem two = todos.items()[2];
    QList<TodoItem> edited = todos.items();
    edited[2].text = "two, edited";
    todos.setItems(edited);
    const QList<TodoItem> before = todos.items();
    // The copy still says "two" while the list's item with the same id now says "two, edited".
    // Ticking with the outdated copy must neither mark the item done nor bring its old text back.
    TasksCard::tick(todos, two);
    EXPECT_EQ(todos.items(), before);
}

TEST(NoteCard, EditsAreTheSharedNoteBothWaysAndAClickAsksForTheKeyboard) {
    QTemporaryDir dir;
    Defaults store(dir.filePath("Lumbra.conf"));
    Notes notes(store);
    notes.setText("start");
    NoteCard card(notes);
    // The tab and the card share one note, so an edit in either must show in the other.
    NotesTab tab(notes);
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.title(), "Note");
    EXPECT_FALSE(card.hasAction());
    EXPECT_EQ(card.editor()->toPlainText(), "start");
    EXPECT_FALSE(card.editor()->viewport()->autoFillBackground()) << "the card's background shows through";

    // The cursor goes behind "start" first, so that the typed keys are appended to it.
    card.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(card.editor(), " here");
    EXPECT_EQ(notes.text(), "start here");
    EXPECT_EQ(store.string("notes.scratch"), "start here");
    EXPECT_EQ(tab.editor()->toPlainText(), "start here");

    tab.editor()->setPlainText("from the tab");
    EXPECT_EQ(card.editor()->toPlainText(), "from the tab");

    // Stands in for the panel and counts how often the keyboard is asked for.
    struct Focus : PanelFocus {
        int keys = 0;
        void makeKey() override { ++keys; }
        void resignKey() override {}
    } focus;
    PanelFocus::install(&focus);
    // The viewport is clicked, not the editor, because a QPlainTextEdit gets its mouse events
    // there.
    QTest::mouseClick(card.editor()->viewport(), Qt::LeftButton);
    // The installed pointer refers to a local object, so it is taken out before that object's
    // scope ends.
    PanelFocus::install(nullptr);
    EXPECT_EQ(focus.keys, 1);
}

TEST(CalculatorCard, AClickCopiesTheAnswerAlone) {
    QTemporaryDir dir;
    Defaults store(dir.filePath("Lumbra.conf"));
    CalcHistory history(store);
    FakePasteboard board;
    CalculatorCard card(history, {});
    ASSERT_TRUE(card.empty());
    EXPECT_EQ(card.empty()->text(), "No answers yet");

    // The copied text is what follows the equals sign. Without one, " \t12 * 4\t " gives the whole
    // entry, trimmed; with nothing behind it, "7 * 6 =" falls back to the sum itself. An entry of
    // equals signs alone copies an empty text.
    const struct {
        const char* entry;
        const char* copied;
    } cases[] = {
        {"2+3 = 5", "5"},
        {" \t12 * 4\t ", "12 * 4"},
        {"7 * 6 =", "7 * 6"},
        {"===", ""},
    };
    for (const auto& c : cases) {
        history.setEntries({QString::fromUtf8(c.entry)});
        ASSERT_EQ(card.rows().size(), 1);
        EXPECT_FALSE(card.empty());
        // Something else is on the clipboard before each click, so a click that copied nothing
        // cannot pass on the answer of the case before. For "===" the text must really be replaced
        // by an empty one.
        board.copyText("before");
        card.rows().first()->click();
        EXPECT_EQ(board.plainText(), QString::fromUtf8(c.copied)) << c.entry;
        EXPECT_EQ(board.content.keys(), QStringList{"text/plain"}) << c.entry;
    }
    // Five entries, four rows: the card takes them from the front of the list, and "5 = 5" is left
    // out.
    history.setEntries({"1 = 1", "2 = 2", "3 = 3", "4 = 4", "5 = 5"});
    ASSERT_EQ(card.rows().size(), 4);
    EXPECT_EQ(card.rows().last()->text(), "4 = 4");
}

TEST(EmojiCard, ShowsUpToSixRecentEmojiAndCopiesOne) {
    // The emoji card reads the process-wide defaults, not a store of the test's own. They are
    // saved here and restored at the end, or later tests would see these recents.
    const QVariantMap stored = Defaults::shared().snapshot();
    FakePasteboard board;
    Defaults::shared().remove(Emoji::kRecentsKey);
    EmojiCard card({});
    // Asks the card for its buttons anew on each call, so the checks below see how the one card
    // follows changes of the stored value.
    const auto shown = [&card] {
        QStringList out;
        for (const PlainButton* b : card.buttons()) out << b->text();
        return out;
    };
    EXPECT_EQ(shown(), Emoji::recents(Emoji::defaultRecents()));
    EXPECT_EQ(shown().size(), 6);

    // Empty parts between commas are dropped, so a value of commas alone gives no buttons, unlike
    // a missing key, which gives the default emoji. Of eight entries the first six are shown.
    const struct {
        QString stored;
        QStringList shown;
    } cases[] = {
        {QString::fromUtf8("😀,,👍"), {QString::fromUtf8("😀"), QString::fromUtf8("👍")}},
        {QString::fromUtf8("1,2,3,4,5,6,7,8"), {"1", "2", "3", "4", "5", "6"}},
        {QString(), {}},
        {QStringLiteral(",,"), {}},
    };
    for (const auto& c : cases) {
        Defaults::shared().set(Emoji::kRecentsKey, c.stored);
        EXPECT_EQ(shown(), c.shown) << c.stored.toStdString();
    }
    Defaults::shared().set(Emoji::kRecentsKey, QString::fromUtf8("🔥,✅"));
    // The last button is clicked, not the first, so that a card which copied the most recent emoji
    // for every click would fail.
    card.buttons().last()->click();
    EXPECT_EQ(board.plainText(), QString::fromUtf8("✅"));
    Defaults::shared().restore(stored);
}

TEST(AppsCard, ShowsEightAppsInTwoRowsOfFourAndOpensTheClickedOne) {
    QTemporaryDir dir;
    Defaults store(dir.filePath("Lumbra.conf"));
    Launcher launcher(store, [] { return QStringList(); });
    QStringList paths;
    // Nine entries for eight cells: the last one must not be shown. Each file is closed when its
    // QFile goes out of scope at the end of the pass, before the launcher gets the paths.
    for (int i = 1; i <= 9; ++i) {
        const QString path = dir.filePath(QStringLiteral("app%1.desktop").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nExec=true\nIcon=%2\n")
                    .arg(i)
                    .arg(dir.filePath("icon.png"))
                    .toUtf8());
        paths << path;
    }
    QImage(64, 64, QImage::Format_ARGB32).save(dir.filePath("icon.png"));
    launcher.setApps(paths);
    QStringList openedPaths;
    AppsCard card(launcher, {}, [&](const QString& path) { openedPaths << path; });
    card.resize(300, 160);
    card.show();
    ASSERT_EQ(card.cells().size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(card.cells()[i]->path(), paths[i]);
        // i / 4 * 4 is the first cell of the row and i % 4 the top cell of the column. Cell 6 must
        // share its y with cell 4 and its x with cell 2.
        EXPECT_EQ(card.cells()[i]->y(), card.cells()[i / 4 * 4]->y()) << i;
        EXPECT_EQ(card.cells()[i]->x(), card.cells()[i % 4]->x()) << i;
        EXPECT_EQ(card.cells()[i]->size(), QSize(30, 30));
    }
    EXPECT_LT(card.cells()[0]->y(), card.cells()[4]->y());
    EXPECT_LT(card.cells()[0]->x(), card.cells()[1]->x());
    // Cell 5 is the second one of the second row, so a mix-up of rows and columns would open
    // another app.
    QTest::mouseClick(card.cells()[5], Qt::LeftButton);
    EXPECT_EQ(openedPaths, QStringList{paths[5]});

    // Icons are read once per path and kept, for this card and every later one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.cells().last()->icon().isNull(); }, 5000));
    // Taken once the icon of the last cell has arrived; neither the second card nor the shorter
    // list below may raise it.
    const int reads = AppsCard::iconReads();
    AppsCard again(launcher, {}, [](const QString&) {});
    EXPECT_FALSE(again.cells().first()->icon().isNull()) << "known at once";
    // The cards are told of the new list at once: the next line counts the cells without waiting.
    launcher.setApps(paths.mid(0, 3));
    EXPECT_EQ(card.cells().size(), 3);
    EXPECT_EQ(AppsCard::iconReads(), reads);
    launcher.setApps({});
    EXPECT_TRUE(card.cells().isEmpty());
}

TEST(AppsCard, AFolderOpensAtOnceAndAnEntryThatDoesNotRunIsLaunched) {
    QTemporaryDir dir;
    const QString entry = dir.filePath("tool.desktop");
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=Tool\nExec=true\n");
    // Closed explicitly because the file object lives on to the end of the test, while the content
    // has to be on disk when the entry is opened below.
    f.close();
    QStringList opened;
    Launcher::setOpener([&opened](const QString& path) { opened << path; });
    // A folder is opened within the call, as the check right after it needs no wait.
    AppsCard::openApp(dir.path());
    EXPECT_EQ(opened, QStringList{dir.path()});
    // Looking for its running window happens off the main thread; launching comes back to it.
    AppsCard::openApp(entry);
    // Not an ASSERT, so that the opener, which refers to a local list, is reset even when the wait
    // fails. For the same reason the last check uses value(1), which gives an empty string instead
    // of reading past the end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 5000));
    Launcher::setOpener({});
    EXPECT_EQ(opened.value(1), entry);
}
