// The reminders widget over the calendar model of a temporary folder: the count, five rows, and a
// circle that completes its reminder in the file.
#include "widgets/RemindersWidget.h"
#include "app/DesktopWidgetViews.h"
#include "calendar/Agenda.h"
#include "support/TestFiles.h"
#include "ui/SymbolButton.h"
#include "ui/TextLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The due days rise with the number, from 20260311 for task 1 to 20260317 for task 7, so order by
// due date and order by number agree. The day is 10 + i without a carry into the next month, which
// keeps count to at most 21.
QByteArray todos(int count) {
    QByteArray body = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nX-WR-CALNAME:Reminders\r\n";
    for (int i = 1; i <= count; ++i)
        body += "BEGIN:VTODO\r\nUID:r" + QByteArray::number(i) + "\r\nSUMMARY:Task " + QByteArray::number(i) +
                "\r\nDUE:202603" + QByteArray::number(10 + i) + "T090000\r\nEND:VTODO\r\n";
    return body + "END:VCALENDAR\r\n";
}

// Reads text(), the whole title, so a title shortened for display still compares equal.
QStringList titles(const RemindersWidget& w) {
    QStringList out;
    for (const RemindersWidget::Row& r : w.rows()) out << r.title->text();
    return out;
}

// One flag fills both access fields of the reading. The lambda keeps its own copies, so the feed
// may outlive the arguments.
AgendaFeed fixed(QList<AgendaFeed::Reminder> reminders, bool access) {
    AgendaFeed f;
    f.read = [reminders, access] { return AgendaFeed::Reading{{}, access, reminders, access}; };
    return f;
}

} // namespace

TEST(RemindersWidget, CompletingTheFirstMovesTheSixthUp) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Reminders.ics");
    writeFile(file, todos(7));
    Agenda agenda(dir.path());
    QStringList failures;
    agenda.tellFailure = [&](const QString& t) { failures << t; };
    agenda.start();
    // The model fills in after start() returns, so the test waits up to five seconds for the seven
    // reminders before it builds the widget.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agenda.reminders().size() == 7; }, 5000));

    RemindersWidget w(agendaFeed(agenda));
    EXPECT_EQ(w.countText(), "7");
    EXPECT_EQ(w.messageText(), "");
    // The count covers all seven open reminders while the rows stop at five.
    EXPECT_EQ(titles(w), (QStringList{"Task 1", "Task 2", "Task 3", "Task 4", "Task 5"}));
    EXPECT_EQ(w.rows()[0].circle->symbol(), "circle");

    QTest::mouseClick(w.rows()[0].circle, Qt::LeftButton);
    // The click goes through the agenda to the file and back, and the falling count shows that the
    // widget has heard of it. Task 6 then takes the free fifth row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.countText() == "6"; }, 5000));
    EXPECT_EQ(titles(w), (QStringList{"Task 2", "Task 3", "Task 4", "Task 5", "Task 6"}));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The line end belongs to the search text: "UID:r1" alone would also match a UID such as r10.
    const qsizetype first = text.indexOf("UID:r1\r\n");
    ASSERT_GE(first, 0);
    // Starts at the last BEGIN:VTODO before the UID and is then cut at the first END:VTODO, so a
    // status in a neighbouring reminder cannot satisfy the check. The count below makes sure no
    // other reminder was completed.
    const QByteArray firstTodo = text.mid(text.lastIndexOf("BEGIN:VTODO", first), 400);
    EXPECT_TRUE(firstTodo.left(firstTodo.indexOf("END:VTODO")).contains("STATUS:COMPLETED"));
    EXPECT_EQ(text.count("STATUS:COMPLETED"), 1);
}

TEST(RemindersWidget, EmptyStatesAndUntitled) {
    const struct {
        const char* name;
        bool access;
        const char* message;
    } cases[] = {{"all done", true, "All done"}, {"no access", false, "Allow Reminders in Settings"}};
    for (const auto& c : cases) {
        RemindersWidget w(fixed({}, c.access));
        EXPECT_EQ(w.countText(), "0") << c.name;
        EXPECT_EQ(w.messageText(), c.message) << c.name;
        EXPECT_TRUE(w.rows().isEmpty()) << c.name;
    }

    QList<AgendaFeed::Reminder> completed;
    // An empty title must still give a row that can be completed, and 200 letters are far too wide
    // for the row.
    AgendaFeed f = fixed({{"x", "", "list"}, {"y", QString(200, 'w'), "list"}}, true);
    f.complete = [&](const AgendaFeed::Reminder& r) { completed << r; };
    RemindersWidget w(f);
    w.resize(364, 170);
    w.show();
    ASSERT_EQ(w.rows().size(), 2);
    EXPECT_EQ(w.rows()[0].title->text(), "");
    QTest::mouseClick(w.rows()[0].circle, Qt::LeftButton);
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].id, "x");
    EXPECT_EQ(completed[0].listId, "list");
    // A long title stays on its one line, inside the widget.
    const TextLine* longTitle = w.rows()[1].title;
    // The right edge may reach 364 - 16 = 348 at most, which keeps the margin free.
    EXPECT_LE(longTitle->mapTo(&w, QPoint(longTitle->width(), 0)).x(), w.width() - 16);
    // The two differ because the shown text is shortened while text() keeps the full title.
    EXPECT_NE(longTitle->shownText(), longTitle->text());
}
