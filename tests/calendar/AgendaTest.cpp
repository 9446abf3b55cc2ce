// The agenda over a folder of calendar files: the week's events, the next and upcoming event at
// their boundaries, hidden calendars, open reminders and the two writes it makes.
#include "calendar/Agenda.h"
#include "platform/base/DayFormat.h"
#include "platform/files/Defaults.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The header is put ahead of the components and is meant for calendar properties such as
// X-WR-CALNAME. Header and body must bring their own CRLF line ends.
QByteArray calendar(const QByteArray& header, const QByteArray& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + header + body + "END:VCALENDAR\r\n";
}

// The extra lines, such as RRULE or EXDATE, go inside the event just before its end and must each
// end in CRLF. Times are written without a zone, as floating local time.
QByteArray event(const QByteArray& uid, const QByteArray& summary, const QDateTime& start, const QDateTime& end,
                 const QByteArray& extra = {}) {
    const auto t = [](const QDateTime& d) { return d.toString("yyyyMMdd'T'HHmmss").toLatin1(); };
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + summary + "\r\nDTSTART:" + t(start) + "\r\nDTEND:" + t(end) +
           "\r\n" + extra + "END:VEVENT\r\n";
}

// No DTEND is given: in iCalendar an event with only a start date lasts that one day.
QByteArray allDay(const QByteArray& uid, const QByteArray& summary, const QDate& day) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + summary +
           "\r\nDTSTART;VALUE=DATE:" + day.toString("yyyyMMdd").toLatin1() + "\r\nEND:VEVENT\r\n";
}

// The due text goes in as it stands, for example 20260311T090000. Left empty, the DUE line is
// omitted and the reminder is undated.
QByteArray todo(const QByteArray& uid, const QByteArray& summary, const QByteArray& due = {}) {
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nSUMMARY:" + summary + "\r\n" +
           (due.isEmpty() ? "" : "DUE:" + due + "\r\n") + "END:VTODO\r\n";
}

const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

// Tests work in one of two ways: setEvents places events directly, for the rules about time, or
// files are written and the agenda started, for reading and saving.
class AgendaTest : public ::testing::Test {
protected:
    // The agenda member already exists when this runs, but it is started only in the test bodies,
    // after the settings have been cleared.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* key : {"calendar.enabled", "calendar.leadTime", "calendar.hidden", "reminders.list",
                                "tab.calendar", "tab.reminders"})
            Defaults::shared().remove(key);
        agenda.openLink = [this](const QUrl& url) { opened << url.toString(); };
        agenda.tellFailure = [this](const QString& text) { failures << text; };
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void write(const QString& name, const QByteArray& text) { writeFile(path(name), text); }
    // A file that cannot be opened gives empty contents, so a check that some text is present
    // fails rather than crashes.
    QByteArray contents(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the folder afresh and waits for the result.
    void read() {
        // Counted before asking, so a read that finishes quickly is not missed. Any read that ends
        // after this point satisfies the wait, including one begun earlier; use readUntil where
        // the contents matter.
        const int before = agenda.reads();
        agenda.reread();
        ASSERT_TRUE(QTest::qWaitFor([&] { return agenda.reads() > before; }, 5000));
    }
    // Reads until the condition holds: the folder's own change reports also start reads, and one of
    // them may have seen a file half written by the test.
    bool readUntil(const std::function<bool()>& done) {
        // The condition is tested before the first read too, so nothing is reread when it already
        // holds.
        return QTest::qWaitFor(
            [&] {
                if (done()) return true;
                read();
                return done();
            },
            // Generous: on a loaded machine the worker's read and expansion take their time.
            20000);
    }
    // Says only that the saves have ended, well or badly. A newly added reminder still has to be
    // read back before it is sure to be listed.
    void waitForWrites() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return agenda.pendingWrites() == 0; }, 20000));
    }
    QStringList titles() const {
        QStringList out;
        for (const Agenda::Event& e : agenda.events()) out << e.title;
        return out;
    }
    // Placed relative to the manual clock at the moment of the call; a negative offset means
    // already begun. With -600 and 1800 at 10:00 the event runs from 09:50 to 10:20.
    Agenda::Event timed(const QString& title, qint64 startIn, qint64 length = 1800) const {
        Agenda::Event e;
        e.id = title;
        e.title = title;
        e.start = time.clock.now().addSecs(startIn);
        e.end = e.start.addSecs(length);
        return e;
    }

    // The clock is declared first and so outlives the agenda, which is destroyed before its folder
    // as well.
    ScopedManualClock time{kNow};
    QTemporaryDir dir;
    Agenda agenda{dir.path()};
    QStringList opened;
    QStringList failures;
};

} // namespace

TEST_F(AgendaTest, NextSkipsAllDayAndEndedEventsAndStaysOnARunningOne) {
    agenda.setEvents({});
    EXPECT_FALSE(agenda.next());
    // From midnight to midnight around kNow, so only the all-day mark can keep it from being next.
    Agenda::Event holiday = timed("Holiday", -36000, 86400);
    holiday.allDay = true;
    agenda.setEvents({holiday});
    EXPECT_FALSE(agenda.next()) << "an all-day event is never next";
    // At 10:00 Ended is over since 09:30, Running goes on until 10:20 and Later starts at 10:05,
    // inside Running.
    agenda.setEvents({holiday, timed("Ended", -3600, 1800), timed("Running", -600, 1800), timed("Later", 300)});
    ASSERT_TRUE(agenda.next());
    EXPECT_EQ(agenda.next()->title, "Running") << "a later meeting waits until the running one ends";
    // The clock now stands at 10:20 exactly: an event is over at its end, not a second after. The
    // events are not set again, so next() has to look at the clock each time.
    time.clock.advance(1200);
    EXPECT_EQ(agenda.next()->title, "Later");
}

TEST_F(AgendaTest, UpcomingRunsFromTheLeadTimeToAMinuteAfterTheStart) {
    struct Case {
        qint64 startIn;
        bool upcoming;
    };
    // Both edges to the second. With no lead time set the window opens 600 seconds before the
    // start, that second included, and closes 60 seconds after it, that second excluded.
    for (const Case c : {Case{600, true}, Case{601, false}, Case{-59, true}, Case{-60, false}}) {
        SCOPED_TRACE(c.startIn);
        agenda.setEvents({timed("Meeting", c.startIn)});
        agenda.refreshUpcoming();
        // Both answers are asked for, so the computed one and the one the agenda holds cannot
        // drift apart.
        EXPECT_EQ(agenda.computeUpcoming().has_value(), c.upcoming);
        EXPECT_EQ(agenda.upcoming().has_value(), c.upcoming);
    }
    // The event 60 seconds ahead is well within the window, so only the switch can hide it.
    Defaults::shared().set("calendar.enabled", false);
    agenda.setEvents({timed("Meeting", 60)});
    agenda.refreshUpcoming();
    EXPECT_FALSE(agenda.upcoming()) << "the island is off";
    EXPECT_TRUE(agenda.next()) << "next still works";
}

TEST_F(AgendaTest, UpcomingFollowsTheClockBetweenReloads) {
    // 660 seconds is one minute more than the lead time. Advancing 60 leaves exactly 600, and
    // another 660 reaches one minute past the start. Nothing calls refreshUpcoming in between, so
    // the agenda must notice by itself.
    agenda.setEvents({timed("Meeting", 660)});
    agenda.refreshUpcoming();
    EXPECT_FALSE(agenda.upcoming());
    time.clock.advance(60);
    EXPECT_TRUE(agenda.upcoming()) << "the lead time opened";
    time.clock.advance(660);
    EXPECT_FALSE(agenda.upcoming()) << "a minute after the start it closes";
}

// Minutes are rounded up: 150 seconds left reads as 3. After 29 seconds 121 are left, still 3; one
// more makes it 120, which is 2; a further 60 make it 1.
TEST_F(AgendaTest, ThePillIsDrawnAgainEachTimeTheMinutesToTheStartDrop) {
    agenda.setEvents({timed("Meeting", 150)});
    agenda.refreshUpcoming();
    ASSERT_TRUE(agenda.upcoming());
    int redraws = 0;
    // Connected only after the event has become upcoming, so that its first appearance is not
    // counted as a redraw.
    QObject::connect(&agenda, &Agenda::upcomingChanged, [&] { ++redraws; });
    time.clock.advance(29);
    EXPECT_EQ(redraws, 0) << "still \"in 3m\"";
    time.clock.advance(1);
    EXPECT_EQ(redraws, 1) << "now \"in 2m\"";
    time.clock.advance(60);
    EXPECT_EQ(redraws, 2);
}

TEST_F(AgendaTest, TheWeekComesFromTheFilesInStartOrderWithoutHiddenCalendars) {
    // Daily began on 7 March at 11:00 and skips 12 March, which leaves the 10th, 11th, 13th, 14th,
    // 15th and 16th: six rows. On the 17th 11:00 is already past the seven days.
    write("Work.ics",
          calendar("X-WR-CALNAME:Work\r\n",
                   event("b", "Second of equal starts", kNow.addSecs(7200), kNow.addSecs(9000)) +
                       event("c", "Third of equal starts", kNow.addSecs(7200), kNow.addSecs(8000)) +
                       event("p", "In progress", kNow.addSecs(-600), kNow.addSecs(600)) +
                       event("d", "Daily", kNow.addDays(-3).addSecs(3600), kNow.addDays(-3).addSecs(5400),
                             "RRULE:FREQ=DAILY\r\nEXDATE:" +
                                 kNow.addDays(2).addSecs(3600).toString("yyyyMMdd'T'HHmmss").toLatin1() + "\r\n") +
                       event("far", "Next month", kNow.addDays(30), kNow.addDays(30).addSecs(600))));
    // Starts at 12:00 like b and c but comes before them, as its file name sorts ahead of
    // Work.ics. Those two keep their order within the file, although c ends earlier.
    write("A.ics", calendar("", event("a", "First of equal starts", kNow.addSecs(7200), kNow.addSecs(9000))));
    write("Hidden.ics", calendar("", event("h", "Hidden", kNow.addSecs(3000), kNow.addSecs(4000))));
    write("Holidays.ics", calendar("", allDay("hol", "Holiday", kNow.date())));
    // A file cut off in the middle must not keep the others from being read.
    write("Broken.ics", "BEGIN:VCALENDAR\r\ngarbage");
    agenda.start();
    read();
    EXPECT_TRUE(agenda.calendarAccess());
    EXPECT_EQ(titles(), (QStringList{"Holiday", "In progress", "Hidden", "Daily", "First of equal starts",
                                     "Second of equal starts", "Third of equal starts", "Daily", "Daily", "Daily",
                                     "Daily", "Daily"}));
    // Holiday is first in the list but lasts all day, so the event running from 09:50 to 10:10 is
    // next.
    ASSERT_TRUE(agenda.next());
    EXPECT_EQ(agenda.next()->title, "In progress");

    // Empty pieces name nothing; a piece with a space is a different id.
    Defaults::shared().set("calendar.hidden", ",Hidden.ics,,Holidays.ics,");
    // The result is checked at once, without waiting for a read: hiding a calendar only picks anew
    // from what has been read.
    agenda.reload();
    EXPECT_FALSE(titles().contains("Hidden"));
    EXPECT_FALSE(titles().contains("Holiday"));
    Defaults::shared().set("calendar.hidden", " Hidden.ics");
    agenda.reload();
    EXPECT_TRUE(titles().contains("Hidden"));

    // The daily occurrences are separate rows and alerts: each has a key of its own.
    QSet<QString> keys;
    // A set drops duplicates, so two occurrences sharing a key would make it smaller than the
    // list.
    for (const Agenda::Event& e : agenda.events()) keys.insert(e.key());
    EXPECT_EQ(keys.size(), agenda.events().size());
}

TEST_F(AgendaTest, RemindersAreOpenOnesByDueDateUndatedLast) {
    // The completed task is there to be left out. Undated stands first in this file, yet it must
    // end up behind the dated ones.
    write("Reminders.ics", calendar("X-WR-CALNAME:Reminders\r\n",
                                    todo("u", "Undated") + todo("late", "Later", "20260320T090000") +
                                        "BEGIN:VTODO\r\nUID:x\r\nSUMMARY:Done\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n"));
    // Of the two undated reminders the one from Errands comes first, as that list sorts before
    // Reminders.
    write("Errands.ics", calendar("", todo("soon", "Sooner", "20260311T090000") + todo("u2", "Undated too")));
    agenda.start();
    read();
    QStringList seen;
    for (const Agenda::Reminder& r : agenda.reminders()) seen << r.title + " (" + r.listTitle + ")";
    EXPECT_EQ(seen,
              (QStringList{"Sooner (Errands)", "Later (Reminders)", "Undated too (Errands)", "Undated (Reminders)"}));
}

TEST_F(AgendaTest, AQuickReminderIsSavedWithItsDateAndCompletedOnlyOnceSaved) {
    agenda.start();
    read();
    ASSERT_TRUE(agenda.remindersAccess());
    // Spaces alone are refused before any write is queued, so the count can be checked without
    // waiting.
    agenda.addReminder("   ");
    EXPECT_EQ(agenda.pendingWrites(), 0) << "blank text adds nothing";

    agenda.addReminder("call mom tomorrow 6pm");
    waitForWrites();
    ASSERT_TRUE(readUntil([&] { return agenda.reminders().size() == 1; }));
    // A copy, taken before two more reminders are saved to the same file. Completing it later must
    // still find the right entry there.
    const Agenda::Reminder r = agenda.reminders().first();
    EXPECT_EQ(r.title, "call mom");
    EXPECT_EQ(r.due, QDateTime(QDate(2026, 3, 11), QTime(18, 0)));
    EXPECT_EQ(r.listId, "Reminders.ics") << "\"All Lists\" is no list: the default one is made";
    EXPECT_TRUE(contents("Reminders.ics").contains("BEGIN:VTODO"));
    // A reminder with a due time is saved with an alarm as well.
    EXPECT_TRUE(contents("Reminders.ics").contains("BEGIN:VALARM"));

    // Only a date phrase: the whole text is the title. No date: the text as typed (the calendar file
    // keeps no spaces around a value).
    agenda.addReminder("tomorrow at 9");
    agenda.addReminder("  no date here ");
    waitForWrites();
    ASSERT_TRUE(readUntil([&] { return agenda.reminders().size() == 3; }));
    QStringList titles;
    for (const Agenda::Reminder& x : agenda.reminders()) titles << x.title;
    // The first one keeps its whole text as title but still gets its date: 11 March at 09:00 sorts
    // before 18:00 the same day. The undated one is last.
    EXPECT_EQ(titles, (QStringList{"tomorrow at 9", "call mom", "no date here"}));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();

    agenda.complete(r);
    // No events are processed between the call and this check, so the save cannot have been
    // reported yet.
    EXPECT_EQ(agenda.reminders().size(), 3) << "still listed while the write runs";
    waitForWrites();
    EXPECT_EQ(agenda.reminders().size(), 2);
    EXPECT_TRUE(contents("Reminders.ics").contains("STATUS:COMPLETED"));
}

TEST_F(AgendaTest, ANamedListReceivesNewRemindersAndAFailedSaveIsTold) {
    write("Errands.ics", calendar("X-WR-CALNAME:Errands\r\n", todo("e", "Existing")));
    agenda.start();
    read();
    // The setting gives the list as "Errands", without the .ics its file name has.
    Defaults::shared().set("reminders.list", "Errands");
    agenda.addReminder("stamps");
    waitForWrites();
    EXPECT_TRUE(contents("Errands.ics").contains("SUMMARY:stamps"));
    EXPECT_FALSE(QFile::exists(path("Reminders.ics")));

    // Someone else saved the list after our last read: theirs stays, ours is not saved.
    read();
    // The read just before brings the agenda up to date; the file then changes behind its back.
    // The add has to notice this at saving time, since no further read is waited for.
    const QByteArray theirs = calendar("X-WR-CALNAME:Errands\r\n", todo("t", "Their own, and longer"));
    write("Errands.ics", theirs);
    agenda.addReminder("mine");
    waitForWrites();
    // Compared byte for byte: neither a merge nor a partial write of our reminder is accepted.
    EXPECT_EQ(contents("Errands.ics"), theirs);
    EXPECT_EQ(failures, QStringList{Agenda::saveFailedText()});

    // A reminder that cannot be marked done stays in the list.
    ASSERT_TRUE(readUntil([&] { return agenda.reminders().size() == 1; }));
    // Emptied so that the last check sees only the message from complete().
    failures.clear();
    if (geteuid() == 0) {
        // Permissions do not stop root: the list becomes a folder instead.
        QFile::remove(path("Errands.ics"));
        // A folder of that name cannot be opened as a file for writing, not even by root, so the
        // save fails here too.
        QDir().mkpath(path("Errands.ics"));
    } else {
        QFile::setPermissions(path("Errands.ics"), QFileDevice::ReadOwner);
    }
    agenda.complete(agenda.reminders().first());
    waitForWrites();
    EXPECT_EQ(failures, QStringList{Agenda::saveFailedText()});
}

TEST_F(AgendaTest, JoinNextOpensOnlyAMeetingLinkOfTheNextEvent) {
    // A web address is present, but not one of a meeting, so joining must do nothing.
    Agenda::Event plain = timed("Plain", 60);
    plain.notes = "https://example.com/agenda";
    agenda.setEvents({plain});
    agenda.joinNext();
    EXPECT_TRUE(opened.isEmpty());
    Agenda::Event meeting = timed("Meeting", 60);
    meeting.location = "https://acme.zoom.us/j/1";
    agenda.setEvents({meeting});
    agenda.joinNext();
    EXPECT_EQ(opened, QStringList{"https://acme.zoom.us/j/1"});
}

TEST_F(AgendaTest, CalendarsSortByCodePointsAndKeepTheirOrderOnEqualTitles) {
    // Only id and title are filled in: the sort goes by title, and the ids let the test tell the
    // two "Work" entries apart.
    const auto cal = [](QString id, QString title) {
        CalendarStore::Calendar c;
        c.id = id;
        c.title = title;
        return c;
    };
    // "é" written as e + combining accent composes to U+00E9, which sorts after "z"; the emoji lies
    // beyond U+FFFF, where UTF-16 units would sort it before U+FF5E.
    const QList<CalendarStore::Calendar> sorted =
        Agenda::sortedByTitle({cal("1", "work"), cal("2", "Work"), cal("3", QString::fromUtf8("e\xCC\x81t\xC3\xA9")),
                               cal("4", "zoo"), cal("5", "Work"), cal("6", QString::fromUtf8("\xF0\x9F\x93\x85")),
                               cal("7", QString::fromUtf8("\xEF\xBD\x9E"))});
    QStringList ids;
    for (const auto& c : sorted) ids << c.id;
    // Capital W comes before small w, then z, then the accented letter, U+FF5E and last the emoji.
    // In UTF-16 the emoji begins with a surrogate below FF5E, so comparing units would swap the
    // last two. Ids 2 and 5 have equal titles and stay as given.
    EXPECT_EQ(ids, (QStringList{"2", "5", "1", "4", "3", "7", "6"}));
}

TEST_F(AgendaTest, TheCalendarListLeavesPureReminderListsOut) {
    write("Work.ics", calendar("", event("w", "W", kNow, kNow.addSecs(60))));
    write("Reminders.ics", calendar("", todo("r", "R")));
    // Has neither events nor reminders and is still offered: only a list with reminders and no
    // events is left out.
    write("Empty.ics", calendar("X-WR-CALNAME:Empty\r\n", ""));
    QStringList ids;
    bool done = false;
    QObject context;
    // The agenda has not been started; the list is fetched on its own and arrives through the
    // callback, hence the wait.
    agenda.loadCalendars(&context, [&](const QList<CalendarStore::Calendar>& list) {
        for (const auto& c : list) ids << c.id;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(ids, (QStringList{"Empty.ics", "Work.ics"}));
}

TEST_F(AgendaTest, UpNextNamesTheNextEventOrNothing) {
    EXPECT_EQ(Agenda::upNextText(std::nullopt), "Nothing scheduled");
    // An empty title is shown as "Event". The expected time comes from DayFormat, so the text
    // holds in every locale.
    Agenda::Event e = timed("", 3600);
    const QString at = DayFormat::shortTime(e.start);
    EXPECT_EQ(Agenda::upNextText(e), QString::fromUtf8("Event · ") + at);
    e.title = "Standup";
    EXPECT_EQ(Agenda::upNextText(e), QString::fromUtf8("Standup · ") + at);
}

TEST_F(AgendaTest, AFolderMadeAfterTheStartIsReadAtTheNextReload) {
    // All three switches have to be off, because any one of them would have the folder made at the
    // start.
    Defaults::shared().set("calendar.enabled", false);
    Defaults::shared().set("tab.calendar", false);
    Defaults::shared().set("tab.reminders", false);
    const QString later = dir.path() + "/later";
    Agenda late(later);
    late.start();
    // Looking for a folder that is not there still counts as a read, so this wait ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return late.reads() > 0; }, 5000));
    EXPECT_FALSE(QFileInfo::exists(later)) << "made only while a calendar switch is on";
    EXPECT_FALSE(late.calendarAccess());
    writeFile(later + "/Work.ics", calendar("", event("w", "Arrived", kNow.addSecs(600), kNow.addSecs(1200))));
    late.reload();
    // Access is granted within the reload itself, as soon as the folder is seen. The events follow
    // only once a read has finished, so they are waited for.
    EXPECT_TRUE(late.calendarAccess());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !late.events().isEmpty(); }, 5000));
    EXPECT_EQ(late.events().first().title, "Arrived");
}

// Recurrences are expanded on the worker: a reload on the main thread only picks from what was
// expanded, so when the days move past it the agenda shows what is ready and the worker's new
// expansion brings the rest.
TEST_F(AgendaTest, ANewDayShowsWhatIsReadyUntilTheWorkerHasExpandedIt) {
    // Later is on 18 March at 12:00: outside the seven days from the 10th, inside those from the
    // 12th. The repeating event asks for 30 February, which never comes, so it gives the expansion
    // work but adds no row.
    write("Work.ics",
          calendar("", event("soon", "Soon", kNow.addSecs(3600), kNow.addSecs(7200)) +
                           event("later", "Later", kNow.addDays(8).addSecs(7200), kNow.addDays(8).addSecs(9000)) +
                           event("daily", "Daily", kNow.addDays(-400), kNow.addDays(-400).addSecs(600),
                                 "RRULE:FREQ=HOURLY;INTERVAL=24;BYMONTH=2;BYMONTHDAY=30\r\n")));
    agenda.start();
    read();
    EXPECT_EQ(titles(), QStringList{"Soon"});

    // Moves to 12 March at 10:00. Soon ended two days before, so it must drop out of the list.
    time.clock.setNow(kNow.addDays(2));
    const int before = agenda.reads();
    agenda.reload();
    // An unchanged count shows that the titles checked next come from the earlier expansion, not
    // from a new read.
    EXPECT_EQ(agenda.reads(), before);
    EXPECT_TRUE(titles().isEmpty()) << "what was expanded before: nothing of the new days yet";
    // A read already under way may come first with the old days; the one asked for follows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles() == QStringList{"Later"}; }, 5000))
        << titles().join(", ").toStdString();
}
