// The Calendar and Reminders tabs over an agenda of their own, offscreen: their access and empty
// states, day grouping, Join buttons, reminder rows and the add field.
#include "calendar/CalendarTab.h"
#include "calendar/RemindersTab.h"

#include "platform/base/DayFormat.h"
#include "support/OffMain.h"
#include "ui/IslandButton.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/TextLine.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A Tuesday, local time. The expected day headers follow from it: Monday for the day before,
// Wednesday for the day after.
const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

// Most tests hand events and reminders straight to the agenda and look at the tab's widgets. Only
// the add field's test starts the agenda, because it needs a real save and reload.
class AgendaTabsTest : public ::testing::Test {
protected:
    // Links are collected instead of opened. Access is granted up front, so a test of the denied
    // state has to withdraw it first.
    void SetUp() override {
        agenda.openLink = [this](const QUrl& url) { opened << url.toString(); };
        agenda.tellFailure = [](const QString&) {};
        agenda.setAccess(true, true);
    }
    // The title doubles as the id, so events that must be told apart need different titles. The
    // length is in seconds.
    Agenda::Event event(const QString& title, const QDateTime& start, qint64 length = 1800) {
        Agenda::Event e;
        e.id = title;
        e.title = title;
        e.start = start;
        e.end = start.addSecs(length);
        return e;
    }
    // The list id is the title with .ics added, as for a list kept in a file: "Work" becomes
    // "Work.ics".
    Agenda::Reminder reminder(const QString& title, std::optional<QDateTime> due, const QString& list) {
        Agenda::Reminder r;
        r.id = title;
        r.title = title;
        r.due = due;
        r.listId = list + ".ics";
        r.listTitle = list;
        return r;
    }

    // The clock comes first so that it is already set when the agenda is built, and the agenda is
    // destroyed before its folder.
    ScopedManualClock time{kNow};
    QTemporaryDir dir;
    Agenda agenda{dir.path()};
    QStringList opened;
};

QStringList texts(const QList<TextLine*>& lines) {
    QStringList out;
    for (TextLine* l : lines) out << l->text();
    return out;
}

} // namespace

TEST_F(AgendaTabsTest, CalendarTabShowsItsAccessAndEmptyStates) {
    // Access is withdrawn before the tab is built and granted while it is alive, so both the first
    // state and the change are covered.
    agenda.setAccess(false, false);
    CalendarTab tab(agenda);
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.placeholder()->text(), "Allow Calendar access in Settings › Permissions");
    agenda.setAccess(true, true);
    // Asked for again after the change rather than kept, so the test does not depend on the same
    // widget staying.
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.placeholder()->text(), "Nothing in the next 7 days");
    EXPECT_EQ(tab.placeholder()->height(), 220);
    EXPECT_TRUE(tab.rows().isEmpty());
}

TEST_F(AgendaTabsTest, CalendarTabGroupsByStartDayWithJoinOnlyForMeetings) {
    // Starts on 9 March at 20:00 and runs 24 hours, so it is still going on at kNow. It belongs
    // under Monday, where it began, not under "Today".
    Agenda::Event yesterday = event("Overnight", kNow.addDays(-1).addSecs(36000), 86400);
    Agenda::Event offsite = event("Offsite", QDateTime(kNow.date(), QTime(0, 0)), 86400);
    offsite.allDay = true;
    offsite.notes = "Dial in: https://meet.google.com/abc-defg-hij";
    Agenda::Event a = event("A", kNow.addSecs(3600));
    a.url = QUrl("https://example.com/page");
    Agenda::Event b = event("B", kNow.addSecs(3600));
    b.location = "https://acme.zoom.us/j/1";
    Agenda::Event untitled = event("", kNow.addDays(1));
    // A and B both start at 11:00, so their order here is the order the rows must keep.
    agenda.setEvents({yesterday, offsite, a, b, untitled});
    CalendarTab tab(agenda);
    tab.resize(600, 400);

    // Built with the same formatter the headers are expected to use, so the comparison holds
    // whatever order the locale puts the parts in.
    const QString monday = DayFormat::format(kNow.date().addDays(-1), "EEEEdMMM");
    const QString wednesday = DayFormat::format(kNow.date().addDays(1), "EEEEdMMM");
    EXPECT_EQ(texts(tab.headers()), (QStringList{monday, "Today", wednesday}));
    EXPECT_TRUE(monday.contains("Monday")) << monday.toStdString();

    // Three lists with one entry per row. A row without a button adds "-", which keeps the
    // positions aligned with the titles.
    QStringList titles, times, joins;
    for (const CalendarTab::Row& r : tab.rows()) {
        titles << r.title->text();
        times << r.time->text();
        joins << (r.join ? r.join->text() : "-");
    }
    EXPECT_EQ(titles, (QStringList{"Overnight", "Offsite", "A", "B", "Event"})) << "equal starts keep their order";
    EXPECT_EQ(times[1], "All day");
    EXPECT_EQ(times[2], CalendarTab::timeText(a));
    EXPECT_TRUE(times[2].contains(" – "));
    EXPECT_EQ(joins, (QStringList{"-", "Join", "-", "Join", "-"}))
        << "an all-day event with a link joins; an ordinary web page does not";
    // Row 3 is B. Only its link may arrive in the opened list, through the agenda's openLink.
    tab.rows()[3].join->click();
    EXPECT_EQ(opened, QStringList{"https://acme.zoom.us/j/1"});
}

TEST_F(AgendaTabsTest, AReloadKeepsWhereTheListWasScrolledTo) {
    QList<Agenda::Event> many;
    // One event an hour, the last 39 hours from now, so all of them lie within the seven days.
    // With the tab 200 high they overflow it by far.
    for (int i = 0; i < 40; ++i) many << event(QString("Event %1").arg(i), kNow.addSecs(3600 * i));
    agenda.setEvents(many);
    CalendarTab tab(agenda);
    tab.resize(600, 200);
    tab.show();
    auto* area = tab.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    // A scroll bar clamps its value to its range, so setting 300 before the rows are laid out
    // would leave a smaller value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->verticalScrollBar()->maximum() > 300; }, 3000));
    area->verticalScrollBar()->setValue(300);
    agenda.setEvents(many);
    ASSERT_TRUE(settleQueued());
    // Looked up again, because the old pointer would be no use if the reload had put a new scroll
    // area in place.
    area = tab.findChild<QScrollArea*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->verticalScrollBar()->value() == 300; }, 3000))
        << area->verticalScrollBar()->value();
}

// The locale is passed in, so the results do not depend on the machine's own. The US time has a
// narrow no-break space before PM, which a plain space would not match.
TEST(DayFormat, FollowsTheLocalesOrder) {
    const QDate friday(2026, 12, 18);
    EXPECT_EQ(DayFormat::format(friday, "EEEEdMMM", "en_US"), "Friday, Dec 18");
    EXPECT_EQ(DayFormat::format(friday, "EEEEdMMM", "en_GB"), "Friday, 18 Dec");
    EXPECT_EQ(DayFormat::format(friday, "EEEEdMMM", "de_DE"), "Freitag, 18. Dez.");
    const QDateTime evening(friday, QTime(18, 5));
    EXPECT_EQ(DayFormat::shortTime(evening, "de_DE"), "18:05");
    EXPECT_EQ(DayFormat::shortTime(evening, "en_US"), QString("6:05") + QChar(0x202F) + "PM");
}

TEST_F(AgendaTabsTest, RemindersTabShowsAccessAllDoneAndTheRows) {
    agenda.setAccess(false, false);
    RemindersTab tab(agenda);
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.placeholder()->text(), "Allow Reminders access in Settings › Permissions");
    EXPECT_EQ(tab.field()->placeholderText(), "Add a reminder — \"call mom tomorrow 6pm\"");
    agenda.setAccess(true, true);
    EXPECT_EQ(tab.placeholder()->text(), "All done");

    // Late was due at 09:00, an hour before the clock, and takes the red; Soon is due at 11:00 and
    // keeps the secondary colour.
    agenda.setReminders({reminder("Late", kNow.addSecs(-3600), "Work"), reminder("Soon", kNow.addSecs(3600), "Home"),
                         reminder("Someday", std::nullopt, "Errands")});
    EXPECT_FALSE(tab.placeholder());
    // The rows point at widgets of the tab, so they are used only until the next setReminders.
    const QList<RemindersTab::Row> rows = tab.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].due->color(), Look::named(NamedColor::Red)) << "overdue";
    EXPECT_EQ(rows[1].due->color(), Look::secondaryText());
    EXPECT_FALSE(rows[2].due) << "an undated reminder shows only its list";
    EXPECT_EQ(rows[2].list->text(), "Errands");
    EXPECT_EQ(rows[0].list->text(), "Work");

    // The last one ticked off: once saved the list gives way to "All done".
    agenda.setReminders({});
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.placeholder()->text(), "All done");
}

TEST_F(AgendaTabsTest, ReturnInTheAddFieldAddsAndAlwaysClears) {
    agenda.start();
    // The first read must be in before anything is typed, so that the add works on a folder
    // already known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agenda.reads() > 0; }, 5000));
    RemindersTab tab(agenda);
    tab.show();
    // Both count as blank: Return clears the field but no write may begin, which is checked
    // straight after the key.
    for (const char* typed : {"", "   "}) {
        tab.field()->setText(typed);
        QTest::keyClick(tab.field(), Qt::Key_Return);
        EXPECT_TRUE(tab.field()->text().isEmpty());
        EXPECT_EQ(agenda.pendingWrites(), 0);
    }
    tab.field()->setText("call mom tomorrow 6pm");
    QTest::keyClick(tab.field(), Qt::Key_Return);
    EXPECT_TRUE(tab.field()->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agenda.reminders().isEmpty(); }, 5000)) << "shown after the reload";
    // The agenda's list and the tab's rows are waited for separately, as the tab may follow a
    // little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.rows().size() == 1; }, 5000));
    EXPECT_EQ(tab.rows().first().title->text(), "call mom");

    // Its circle marks it done; the row goes once that is saved.
    tab.rows().first().circle->click();
    // With a reminder listed there is no placeholder, so its return shows that the row has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.placeholder() != nullptr; }, 5000));
    EXPECT_EQ(tab.placeholder()->text(), "All done");
}
