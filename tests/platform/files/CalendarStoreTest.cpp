// The calendar files as the store reads and writes them: one file per calendar, recurrences
// expanded inside the window only, VTODOs, and writes that never clobber someone else's edit.
#include "platform/files/CalendarStore.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <optional>
#include <thread>

namespace {

// The header takes calendar properties, or whole components that must come before the body. Both
// parts have to end with CRLF themselves, because END:VCALENDAR is appended directly after them.
QByteArray calendar(const QByteArray& header, const QByteArray& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + header + body + "END:VCALENDAR\r\n";
}

// The start and end carry everything that follows the property name, colon included, so a caller
// can add parameters: ":20260310T093000" gives DTSTART:20260310T093000 and ";VALUE=DATE:20260310"
// gives DTSTART;VALUE=DATE:20260310. Extra lines must each end with CRLF, as END:VEVENT follows
// them at once.
QByteArray event(const QByteArray& uid, const QByteArray& summary, const QByteArray& start, const QByteArray& end,
                 const QByteArray& extra = {}) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary + "\r\nDTSTART" + start +
           "\r\nDTEND" + end + "\r\n" + extra + "END:VEVENT\r\n";
}

// The year is fixed at 2026 and the time is in the machine's own zone, the same way the store is
// expected to read times that carry no zone.
QDateTime local(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Gives each test a temporary folder of its own with five files in it: three with events, one with
// reminders and one that does not parse. Tests add or replace files through write() and then read
// the folder afresh, so the counts and orders they expect include these files.
class CalendarStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Tuesday 10 March 2026, 10:00 local time.
        write("Work.ics", calendar("X-WR-CALNAME:Work\r\nCOLOR:#3478F6\r\n",
                                   event("progress", "In progress", ":20260310T093000", ":20260310T103000") +
                                       event("standup", "Standup", ":20260301T090000", ":20260301T091500",
                                             "RRULE:FREQ=DAILY\r\nEXDATE:20260312T090000\r\n") +
                                       event("a", "Same start A", ":20260311T140000", ":20260311T150000") +
                                       event("b", "Same start B", ":20260311T140000", ":20260311T143000") +
                                       event("old", "Before the window", ":20260309T080000", ":20260309T090000")));
        // The colour has eight digits, and the tests expect the last two to be dropped. The
        // holiday's DTEND is exclusive, as iCalendar dates are: from the 10th to the 11th is a
        // single day.
        write("holidays.ics", calendar("X-APPLE-CALENDAR-COLOR:#FF2968FF\r\n",
                                       event("day", "Holiday", ";VALUE=DATE:20260310", ";VALUE=DATE:20260311")));
        write("Hidden.ics", calendar("", event("h", "Hidden meeting", ":20260310T120000", ":20260310T130000")));
        write("Broken.ics", "this is no calendar at all");
        // The three reminders differ in what they leave out: one has no date, one has a due time
        // and an alarm, and one is completed.
        write("Reminders.ics",
              calendar("X-WR-CALNAME:Reminders\r\n",
                       "BEGIN:VTODO\r\nUID:undated\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"
                       "BEGIN:VTODO\r\nUID:dated\r\nSUMMARY:Pay rent\r\nDUE:20260312T180000\r\n"
                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20260312T170000Z\r\nEND:VALARM\r\n"
                       "END:VTODO\r\n"
                       "BEGIN:VTODO\r\nUID:done\r\nSUMMARY:Done already\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n"));
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void write(const QString& name, const QByteArray& text) { writeFile(path(name), text); }
    // A file that cannot be opened reads as empty, so comparing it with expected text fails
    // instead of passing unnoticed.
    QByteArray contents(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The window opens at midnight on the 10th, not at the 10:00 taken as now, and closes at 10:00
    // on the 17th. Calendars are hidden by their id, which is the file name.
    QList<CalendarStore::Occurrence> week(const QSet<QString>& hidden = {}) const {
        return CalendarStore::read(dir.path())->occurrences(local(3, 10, 0), local(3, 10, 10).addDays(7), hidden);
    }

    QTemporaryDir dir;
};

QStringList titlesAndStarts(const QList<CalendarStore::Occurrence>& list) {
    QStringList out;
    for (const auto& o : list) out << o.title + " " + o.start.toString("MM-dd HH:mm");
    return out;
}

} // namespace

// Ids are sorted with capitals before small letters, which puts holidays.ics last. A file without
// X-WR-CALNAME is titled by its name without the suffix, and one without a colour gets the grey
// #8e8e93.
TEST_F(CalendarStoreTest, EachFileIsACalendarNamedAndColouredByItsOwnProperties) {
    const auto data = CalendarStore::read(dir.path());
    QStringList ids, titles, colors;
    for (const auto& c : data->calendars()) {
        ids << c.id;
        titles << c.title;
        colors << c.color.name();
    }
    // The file that is no iCalendar data is no calendar.
    EXPECT_EQ(ids, (QStringList{"Hidden.ics", "Reminders.ics", "Work.ics", "holidays.ics"}));
    EXPECT_EQ(titles, (QStringList{"Hidden", "Reminders", "Work", "holidays"}));
    EXPECT_EQ(colors, (QStringList{"#8e8e93", "#8e8e93", "#3478f6", "#ff2968"}));
    EXPECT_TRUE(data->calendar("Reminders.ics")->hasTodos);
    EXPECT_FALSE(data->calendar("Reminders.ics")->hasEvents);
}

// The list follows the order of the calendars and, within one, the order of the events in the
// file, not the time: "In progress" at 09:30 comes before the standup at 09:00. The standup runs
// daily from 1 March, so the window holds it on the 10th, the 11th and the 13th to the 17th, seven
// times.
TEST_F(CalendarStoreTest, TheWeekHoldsOverlappingEventsAndTheExpandedRecurrence) {
    EXPECT_EQ(
        titlesAndStarts(week({"Hidden.ics"})),
        (QStringList{"In progress 03-10 09:30", "Standup 03-10 09:00", "Standup 03-11 09:00", "Standup 03-13 09:00",
                     "Standup 03-14 09:00", "Standup 03-15 09:00", "Standup 03-16 09:00", "Standup 03-17 09:00",
                     "Same start A 03-11 14:00", "Same start B 03-11 14:00", "Holiday 03-10 00:00"}))
        << "the 12th is excluded, the 9th lies before the window, the 17th 09:00 is inside now + 7 days";
    const auto all = week();
    // The eleven entries above plus the meeting from Hidden.ics, which is no longer hidden.
    ASSERT_EQ(all.size(), 12);
    EXPECT_EQ(all.first().calendarId, "Hidden.ics");
    const auto holiday = all.last();
    EXPECT_TRUE(holiday.allDay);
    // The end of an all-day event is the midnight after its last day, as in the file.
    EXPECT_EQ(holiday.end, local(3, 11, 0));
}

// More than nine thousand days lie between the DTSTART and the window. The timer covers reading
// the folder as well as expanding it.
TEST_F(CalendarStoreTest, AnEndlessRuleFromLongAgoIsExpandedOnlyInsideTheWindow) {
    write("Old.ics", calendar("", event("e", "Every day since 2001", ":20010101T070000", ":20010101T073000",
                                        "RRULE:FREQ=DAILY\r\n")));
    QElapsedTimer timer;
    timer.start();
    QList<CalendarStore::Occurrence> old;
    for (const auto& o : week())
        if (o.uid == "e") old << o;
    // The 17th counts because 07:00 lies before the window's end at 10:00, which makes eight days.
    EXPECT_EQ(old.size(), 8); // the 10th to the 17th
    EXPECT_EQ(old.first().start, local(3, 10, 7));
    EXPECT_LT(timer.elapsed(), 2000);
}

// The file names Europe/Berlin without a VTIMEZONE of its own, so the zone has to come from
// elsewhere. Both events say 15:00, but on 11 March Berlin is one hour ahead of UTC: the first
// starts at 14:00 UTC, and a reader that ignored either marking would be caught on most machines.
TEST_F(CalendarStoreTest, ATimeZoneOfTheFileIsHonoured) {
    write("Zoned.ics", calendar("", event("z", "Berlin", ";TZID=Europe/Berlin:20260311T150000",
                                          ";TZID=Europe/Berlin:20260311T160000") +
                                        event("u", "Utc", ":20260311T150000Z", ":20260311T160000Z")));
    QHash<QString, QDateTime> starts;
    for (const auto& o : week()) starts.insert(o.uid, o.start);
    // QDateTime compares the moment, not the zone it is expressed in, so the store may hand the
    // start back in local time.
    EXPECT_EQ(starts.value("z"), QDateTime(QDate(2026, 3, 11), QTime(15, 0), QTimeZone("Europe/Berlin")));
    EXPECT_EQ(starts.value("u"), QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC));
}

// Reminders keep the order of the file. A completed one is still listed, with its status, so
// leaving it out is up to the caller.
TEST_F(CalendarStoreTest, TodosCarryTheirDueDateAlarmAndStatus) {
    QStringList seen;
    for (const auto& t : CalendarStore::read(dir.path())->todos())
        seen << QString("%1 %2 %3 %4")
                    .arg(t.uid, t.due ? t.due->toString("MM-dd HH:mm") : "-", t.hasAlarm ? "alarm" : "-",
                         t.completed ? "done" : "open");
    EXPECT_EQ(seen, (QStringList{"undated - - open", "dated 03-12 18:00 alarm open", "done - - done"}));
}

// A stamp stands for the file as it was when taken. Each successful save changes the file, so a
// new stamp is taken before each further write; reusing the first one would let the store answer
// Changed.
TEST_F(CalendarStoreTest, AnAddedReminderAndItsCompletionRoundTrip) {
    const QString file = path("Reminders.ics");
    CalendarStore::NewTodo todo{"NEW-1", "call mom", local(3, 11, 18), true};
    ASSERT_EQ(CalendarStore::addTodo(file, CalendarStore::stampOf(file), todo), CalendarStore::WriteResult::Saved);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The saved file is readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray written = contents("Reminders.ics");
    EXPECT_TRUE(written.contains("SUMMARY:call mom"));
    // The local 18:00 is written as 180000 with no TZID parameter between DUE and the colon.
    EXPECT_TRUE(written.contains("DUE:20260311T180000"));
    EXPECT_TRUE(written.contains("BEGIN:VALARM"));
    EXPECT_TRUE(written.contains("UID:undated")) << "the other reminders stay";

    ASSERT_EQ(CalendarStore::completeTodo(file, CalendarStore::stampOf(file), "NEW-1", local(3, 11, 9)),
              CalendarStore::WriteResult::Saved);
    // Without this flag a reminder lost in the save would skip the checks in the loop and the test
    // would pass.
    bool found = false;
    for (const auto& t : CalendarStore::read(dir.path())->todos()) {
        if (t.uid != "NEW-1") continue;
        found = true;
        EXPECT_TRUE(t.completed);
        EXPECT_EQ(t.title, "call mom");
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(contents("Reminders.ics").contains("STATUS:COMPLETED"));
    // An unknown uid is reported as Missing even though the file itself is there and its stamp is
    // current.
    EXPECT_EQ(CalendarStore::completeTodo(file, CalendarStore::stampOf(file), "nobody", local(3, 11, 9)),
              CalendarStore::WriteResult::Missing);
}

TEST_F(CalendarStoreTest, ANewListFileIsMadeWhenFirstNeeded) {
    const QString file = path("Errands.ics");
    // The stamp is taken of a file that does not exist yet. That has to count as unchanged, or the
    // first reminder of a new list could not be saved.
    ASSERT_EQ(CalendarStore::addTodo(file, CalendarStore::stampOf(file), {"N", "Post the letter", std::nullopt, true}),
              CalendarStore::WriteResult::Saved);
    const auto list = CalendarStore::read(dir.path())->calendar("Errands.ics");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title, "Errands");
    EXPECT_TRUE(list->writable);
}

// Three reasons to refuse a write, each with its own result: Changed, Unparsable and Failed. After
// each refusal the test looks at what is on the disk, because the result alone does not show that
// the file was left alone.
TEST_F(CalendarStoreTest, AFileChangedUnderneathOrBrokenOrReadOnlyIsNotOverwritten) {
    const QString file = path("Reminders.ics");
    // Taken before the other program's save, so it describes a state of the file that is gone by
    // the time addTodo is called.
    const CalendarStore::Stamp before = CalendarStore::stampOf(file);
    // Another program saves the file after we read it.
    const QByteArray theirs = calendar("X-WR-CALNAME:Reminders\r\n",
                                       "BEGIN:VTODO\r\nUID:theirs\r\nSUMMARY:Their edit, longer\r\nEND:VTODO\r\n");
    write("Reminders.ics", theirs);
    EXPECT_EQ(CalendarStore::addTodo(file, before, {"X", "mine", std::nullopt, true}),
              CalendarStore::WriteResult::Changed);
    EXPECT_EQ(contents("Reminders.ics"), theirs);

    // Parsed with errors: kept as it is.
    const QByteArray broken = calendar("", "BEGIN:VTODO\r\nUID:b\r\nDUE:not-a-date\r\nEND:VTODO\r\n");
    write("Odd.ics", broken);
    EXPECT_FALSE(CalendarStore::read(dir.path())->calendar("Odd.ics")->writable);
    EXPECT_EQ(CalendarStore::addTodo(path("Odd.ics"), CalendarStore::stampOf(path("Odd.ics")), {"Y", "x", {}, true}),
              CalendarStore::WriteResult::Unparsable);
    EXPECT_EQ(contents("Odd.ics"), broken);

    // A file we may not write. Permissions do not stop root: there a folder stands in the file's place.
    if (geteuid() == 0) {
        const QString folder = path("Folder.ics");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(CalendarStore::addTodo(folder, CalendarStore::stampOf(folder), {"Z", "y", {}, true}),
                  CalendarStore::WriteResult::Failed);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    } else {
        // The folder itself stays writable, so a save that replaces the file by renaming another
        // over it would go through unless the file's own permission is respected.
        QFile::setPermissions(file, QFileDevice::ReadOwner);
        EXPECT_EQ(CalendarStore::addTodo(file, CalendarStore::stampOf(file), {"Z", "y", {}, true}),
                  CalendarStore::WriteResult::Failed);
        EXPECT_EQ(contents("Reminders.ics"), theirs);
    }
}

// One read answers several windows here. Whatever it keeps from an earlier window must neither
// hide an event that has come in nor hold on to one that has gone out, so its answer is also
// compared with that of a new read.
TEST_F(CalendarStoreTest, AWindowThatMovesOnByMinutesGivesWhatAFreshReadGives) {
    const auto data = CalendarStore::read(dir.path());
    const QDateTime from = local(3, 10, 0);
    const auto count = [](const QList<CalendarStore::Occurrence>& list, const QString& uid) {
        return std::count_if(list.begin(), list.end(), [&](const auto& o) { return o.uid == uid; });
    };
    // The window closes two minutes before the standup of the 17th, which leaves the 10th, the
    // 11th and the 13th to the 16th: six.
    EXPECT_EQ(count(data->occurrences(from, local(3, 17, 8, 58), {}), "standup"), 6);
    EXPECT_EQ(count(data->occurrences(from, local(3, 17, 9, 5), {}), "standup"), 7) << "the 17th came into the window";
    EXPECT_EQ(titlesAndStarts(data->occurrences(from, local(3, 17, 9, 5), {"Hidden.ics"})),
              titlesAndStarts(CalendarStore::read(dir.path())->occurrences(from, local(3, 17, 9, 5), {"Hidden.ics"})));
    // "In progress" ended at 10:30 on the 10th, so it no longer overlaps a window that opens at
    // midnight on the 11th.
    EXPECT_EQ(count(data->occurrences(local(3, 11, 0), local(3, 17, 9, 5), {}), "progress"), 0)
        << "a later start leaves yesterday's events out";
}

namespace {

// Runs the work on a thread of its own and waits for it with a generous deadline, so a walk that
// never ends fails the test instead of holding the run.
template <class T> std::optional<T> within(std::function<T()> work) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::future<T> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return std::nullopt;
    return result.get();
}

// The uids hold one entry per occurrence, so a repeating event appears several times. The other
// list holds the ids of calendars whose expansion was cut short.
struct Expansion {
    QStringList uids;
    QStringList stopped;
};

Expansion expandFolder(const QString& folder, const CalendarStore::Budget& budget = {}) {
    const auto data = CalendarStore::read(folder, budget);
    Expansion out;
    for (const auto& o : data->occurrences(local(3, 10, 0), local(3, 10, 10).addDays(7), {})) out.uids << o.uid;
    // Asked after the occurrences have been worked out, so that a walk cut short there is
    // included.
    out.stopped = data->stopped();
    return out;
}

// The starts a plain walk from DTSTART gives inside [from, to), floating times read as local.
QStringList plainWalk(const QByteArray& rule, const QByteArray& dtstart, const QDateTime& from, const QDateTime& to) {
    QStringList out;
    icalrecur_iterator* it = icalrecur_iterator_new(icalrecurrencetype_from_string(rule.constData()),
                                                    icaltime_from_string(dtstart.constData()));
    if (!it) return out;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const QDateTime s(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
        // Starts come in ascending order, so the first one at or past the end finishes the walk. A
        // rule without COUNT or UNTIL relies on this to stop, and the iterator is still freed
        // below.
        if (s >= to) break;
        if (s >= from) out << s.toString(Qt::ISODate);
    }
    icalrecur_iterator_free(it);
    return out;
}

} // namespace

// Filters that no date or time can satisfy once made libical step through every second or hour
// since the DTSTART: each such rule is recognised before any step, with or without COUNT, and
// the file's other events are all there.
TEST_F(CalendarStoreTest, ARuleThatCanNeverMatchAnswersAtOnceForEveryFrequency) {
    // Five frequencies, five filters and two endings make 50 rules, each in a folder of its own.
    const QList<QByteArray> frequencies{"SECONDLY", "MINUTELY", "HOURLY", "DAILY", "WEEKLY"};
    // The first three ask for days their months lack, such as 30 February. The fourth leaves one
    // time in each set and then asks for the second. The last wants a second 60, which an ordinary
    // minute does not have.
    const QList<QByteArray> filters{"BYMONTH=2;BYMONTHDAY=30", "BYMONTH=4;BYMONTHDAY=31",
                                    "BYMONTH=2,4,6,9,11;BYMONTHDAY=31", "BYHOUR=9;BYMINUTE=0;BYSECOND=0;BYSETPOS=2",
                                    "BYSECOND=60"};
    for (const QByteArray& freq : frequencies) {
        for (const QByteArray& filter : filters) {
            // COUNT matters because it normally has to be counted from the DTSTART, which here
            // lies in 1900 and rules out simply jumping to the window.
            for (const QByteArray& count : {QByteArray(), QByteArray(";COUNT=5")}) {
                const QByteArray rule = "FREQ=" + freq + ";" + filter + count;
                SCOPED_TRACE(rule.toStdString());
                QTemporaryDir folder;
                writeFile(folder.path() + "/Hostile.ics",
                          calendar("", event("never", "Never", ":19000101T000000", ":19000101T000100",
                                             "RRULE:" + rule + "\r\n") +
                                           event("meeting", "Meeting", ":20260311T090000", ":20260311T100000")));
                const QString path = folder.path();
                // The path is copied into the work, which may still be running after this folder
                // object is gone.
                const std::optional<Expansion> got = within<Expansion>([path] { return expandFolder(path); });
                ASSERT_TRUE(got) << "the expansion never ended";
                EXPECT_EQ(got->uids, QStringList{"meeting"});
                // A walk stopped by its budget would give the same uids, so this check is what
                // tells the two apart.
                EXPECT_TRUE(got->stopped.isEmpty()) << "recognised, not cut short by the budget";
            }
        }
    }
}

// A zone whose rule changes every second took the library through every second of its range as
// soon as a time in that zone was read: such a zone gives way to the system's zone of its name.
TEST_F(CalendarStoreTest, ATimeZoneWithASecondlyRuleFallsBackToTheSystemZone) {
    // The rule's offsets are both +0100, which is also Berlin's real offset on 11 March. The
    // expected start is thus the same whichever zone is used, and what the test pins down is that
    // reading ends and the time is right.
    const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                            "BEGIN:STANDARD\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    QTemporaryDir folder;
    // The zone goes in as the header, so it stands before the event that refers to it.
    writeFile(folder.path() + "/Zone.ics", calendar(zone, event("z", "Berlin", ";TZID=Europe/Berlin:20260311T150000",
                                                                ";TZID=Europe/Berlin:20260311T160000")));
    const QString path = folder.path();
    const auto got = within<QList<QDateTime>>([path] {
        QList<QDateTime> starts;
        for (const auto& o : CalendarStore::read(path)->occurrences(local(3, 10, 0), local(3, 17, 0), {}))
            starts << o.start;
        return starts;
    });
    ASSERT_TRUE(got) << "reading the zone never ended";
    EXPECT_EQ(*got, QList<QDateTime>{QDateTime(QDate(2026, 3, 11), QTime(15, 0), QTimeZone("Europe/Berlin"))});
}

// Rules that step by seconds, minutes or hours are walked day by day near the window; what they
// give is what one plain walk from the DTSTART gives, the INTERVAL counted from the DTSTART.
TEST_F(CalendarStoreTest, RulesOfSecondsMinutesAndHoursGiveWhatAPlainWalkGives) {
    struct Case {
        QByteArray rule;
        QByteArray dtstart;
    };
    // Each rule tries one way a jump to the window can go wrong. Five hours do not divide a day,
    // so the hours shift daily and the phase must be carried from 2020. COUNT=40 is used up before
    // the window: 16 hours on Tuesday 24 February and 24 on Thursday the 26th. UNTIL cuts off
    // inside the window. In March, days 11 and -21 are the same day (31 - 21 + 1 = 11), which must
    // not be given twice. The last rule can match, but not in March.
    const QList<Case> cases{
        {"FREQ=HOURLY;INTERVAL=5", "20200101T100000"},
        {"FREQ=MINUTELY;INTERVAL=7;BYSECOND=10,40", "20251103T100330"},
        {"FREQ=HOURLY;BYDAY=MO,WE;BYHOUR=9,17", "20250101T091500"},
        {"FREQ=SECONDLY;INTERVAL=5400;BYDAY=TU,FR", "20251231T233000"},
        {"FREQ=HOURLY;COUNT=40;BYDAY=TU,TH", "20260224T080000"},
        {"FREQ=MINUTELY;INTERVAL=45;UNTIL=20260312T120000", "20260301T000000"},
        {"FREQ=HOURLY;INTERVAL=3;BYMONTH=3;BYMONTHDAY=11,-21", "20240229T010000"},
        {"FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29", "20200101T000000"},
    };
    const QDateTime from = local(3, 10, 0), to = local(3, 10, 10).addDays(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.toStdString());
        QTemporaryDir folder;
        // The event has no DTEND, so its start alone decides whether it is in the window, just as
        // in plainWalk. A start at midnight on the 10th counts; one at 10:00 on the 17th does not.
        writeFile(folder.path() + "/Rule.ics",
                  calendar("", "BEGIN:VEVENT\r\nUID:r\r\nSUMMARY:Rule\r\nDTSTART:" + c.dtstart + "\r\nRRULE:" + c.rule +
                                   "\r\nEND:VEVENT\r\n"));
        const auto data = CalendarStore::read(folder.path());
        QStringList starts;
        for (const auto& o : data->occurrences(from, to, {})) starts << o.start.toString(Qt::ISODate);
        // Joined into one string each, so the order and number of starts are compared too and a
        // failure prints both lists in full.
        EXPECT_EQ(starts.join(' ').toStdString(), plainWalk(c.rule, c.dtstart, from, to).join(' ').toStdString());
        EXPECT_TRUE(data->stopped().isEmpty());
    }
}

// A rule that can match but only rarely, with COUNT from long ago, walks until its budget is
// spent and says so; a file that runs out of time leaves the rest out and says so. The other
// events of the file and the other files are still there.
TEST_F(CalendarStoreTest, AWalkOverItsBudgetStopsAndSaysSo) {
    // The rule matches one second in each leap year. From 1904 to 2024 that is 31 matches, so a
    // COUNT of 40 is not used up by 2026 and the walk cannot end early on that account.
    write("Rare.ics", calendar("", event("rare", "Rare", ":19010301T000000", ":19010301T000001",
                                         "RRULE:FREQ=SECONDLY;COUNT=40;BYMONTH=2;BYMONTHDAY=29;BYHOUR=23;"
                                         "BYMINUTE=59;BYSECOND=59\r\n") +
                                       event("after", "After", ":20260312T090000", ":20260312T100000")));
    CalendarStore::Budget steps;
    steps.stepsPerRule = 200000;
    const QString path = dir.path();
    const auto few = within<Expansion>([path, steps] { return expandFolder(path, steps); });
    ASSERT_TRUE(few);
    // Only the calendar with the costly rule is named. Its second event comes after that rule in
    // the file and must still be found.
    EXPECT_EQ(few->stopped, QStringList{"Rare.ics"});
    EXPECT_TRUE(few->uids.contains("after"));
    EXPECT_TRUE(few->uids.contains("standup")) << "another file is whole";

    // With no time allowed at all, the files that hold events are reported and give nothing.
    // Reminders.ics is not named, as it has no events to expand.
    CalendarStore::Budget none;
    none.nsPerFile = 0;
    const auto cut = within<Expansion>([path, none] { return expandFolder(path, none); });
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->stopped, (QStringList{"Hidden.ics", "Rare.ics", "Work.ics", "holidays.ics"}));
    EXPECT_TRUE(cut->uids.isEmpty());
}

// The desktop's lists read like files: an empty list is still a calendar, with nothing in it.
TEST(CalendarStoreSources, ListsAreCalendarsEmptyOrNot) {
    // A component may end with or without a final CRLF: the last reminder leaves it out and has to
    // be read like the others.
    const QList<CalendarStore::Source> sources = {
        {"empty", "Birthdays", QColor(), {}},
        {"work",
         "Work",
         QColor("#3478F6"),
         {event("m", "Meeting", ":20260310T120000", ":20260310T130000"),
          "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:File the report\r\nEND:VTODO\r\n"}},
        {"todos", "Errands", QColor("#FF9500"), {"BEGIN:VTODO\r\nUID:e\r\nSUMMARY:Post the letter\r\nEND:VTODO"}},
    };
    const auto folder = CalendarStore::fromSources(sources);
    const struct {
        const char* id;
        const char* title;
        QColor color;
        bool events;
        // An invalid QColor falls back to 142, 142, 147, the same grey as #8e8e93 for a file
        // without a colour.
        bool todos;
    } expected[] = {{"empty", "Birthdays", QColor(142, 142, 147), false, false},
                    {"work", "Work", QColor("#3478F6"), true, true},
                    {"todos", "Errands", QColor("#FF9500"), false, true}};
    // Calendars keep the order in which the sources were given, whereas files are sorted by name,
    // so they can be checked by index.
    ASSERT_EQ(folder->calendars().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const CalendarStore::Calendar& c = folder->calendars()[i];
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.title, expected[i].title);
        EXPECT_EQ(c.color, expected[i].color) << c.id.toStdString();
        EXPECT_EQ(c.hasEvents, expected[i].events) << c.id.toStdString();
        EXPECT_EQ(c.hasTodos, expected[i].todos) << c.id.toStdString();
        EXPECT_FALSE(c.writable) << "a list of another store is never written here";
    }
    const auto week = folder->occurrences(local(3, 9, 0), local(3, 16, 0), {});
    ASSERT_EQ(week.size(), 1);
    EXPECT_EQ(week[0].calendarId, "work");
    EXPECT_EQ(week[0].start, local(3, 10, 12));
    QStringList todos;
    for (const auto& t : folder->todos()) todos << t.calendarId + ":" + t.title;
    EXPECT_EQ(todos, QStringList({"work:File the report", "todos:Post the letter"}));
}
