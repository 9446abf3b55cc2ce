// The agenda over the desktop's calendars (the real Evolution Data Server on a private bus) and
// the folder's files together: events and reminders of both, access while only the store answers,
// and reminders written to the store's default task list and completed there.
#include "calendar/Agenda.h"
#include "platform/files/Defaults.h"
#include "platform/session/EdsCalendars.h"
#include "support/EdsPeer.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// A Tuesday without a zone, so local time. Events are placed by adding seconds to it: 7200 gives
// 12:00 the same day.
const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

// No trailing Z is written, so the stamp is floating local time and agrees with kNow in the zone
// the tests run in.
QByteArray stamp(const QDateTime& t) { return t.toString("yyyyMMdd'T'HHmmss").toLatin1(); }

// Lasts 1800 seconds: a start at 12:00 gives a DTEND of 12:30. The uid and summary go in
// unescaped, so pass no commas, semicolons or line breaks.
QByteArray vevent(const QByteArray& uid, const QByteArray& summary, const QDateTime& start) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(1800)) + "\r\nEND:VEVENT\r\n";
}

class AgendaDesktopPeer : public ::testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override { forget(); }
    // Runs before and after each test, because the settings are shared with the other tests of the
    // process. A key newly set here belongs in this list too.
    static void forget() {
        for (const char* key :
             {"calendar.enabled", "calendar.hidden", "reminders.list", "tab.calendar", "tab.reminders"})
            Defaults::shared().remove(key);
    }
    QStringList titles() const {
        QStringList out;
        for (const Agenda::Event& e : agenda->events()) out << e.title;
        return out;
    }
    QStringList reminders() const {
        QStringList out;
        for (const Agenda::Reminder& r : agenda->reminders()) out << r.title;
        return out;
    }

    ScopedManualClock time{kNow};
    EdsPeer peer;
    QTemporaryDir dir;
    // Built inside the test, once the settings are in place, and declared last so that it is
    // destroyed before the folder, the peer and the clock.
    std::unique_ptr<Agenda> agenda;
};

} // namespace

TEST_F(AgendaDesktopPeer, EventsAndRemindersOfTheStoreAndTheFilesTogether) {
    LUMBRA_REQUIRE_EDS(peer);
    // No switch asks for the folder, so it is not made.
    for (const char* key : {"calendar.enabled", "tab.calendar", "tab.reminders"}) Defaults::shared().set(key, false);
    const QString folder = dir.path() + "/none";
    auto eds = std::make_unique<EdsCalendars>();
    // Taken before the move: from then on the agenda owns the store, and this pointer is good only
    // while the agenda lives.
    const EdsCalendars* store = eds.get();
    agenda = std::make_unique<Agenda>(folder, std::move(eds));
    QStringList failures;
    agenda->tellFailure = [&](const QString& text) { failures << text; };
    agenda->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->reading().answered; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return agenda->calendarAccess(); }, 30000))
        << "with no folder, the store's answer is the access";
    EXPECT_FALSE(QFileInfo::exists(folder));

    QString why;
    ASSERT_TRUE(peer.add(EdsPeer::calendarUid, false, vevent("planning", "Planning", kNow.addSecs(7200)), &why))
        << why.toStdString();
    ASSERT_TRUE(peer.add(EdsPeer::tasksUid, true,
                         "BEGIN:VTODO\r\nUID:stamps\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Buy stamps\r\n"
                         "DUE:20260312T180000\r\nEND:VTODO\r\n",
                         &why))
        << why.toStdString();
    // A time in a zone of its own: the store hands over the zone with the event.
    ASSERT_TRUE(peer.add(EdsPeer::calendarUid, false,
                         "BEGIN:VEVENT\r\nUID:ny\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:New York\r\n"
                         "DTSTART;TZID=America/New_York:20260310T090000\r\n"
                         "DTEND;TZID=America/New_York:20260310T093000\r\nEND:VEVENT\r\n",
                         &why))
        << why.toStdString();
    // The folder did not exist a moment ago, so this also covers one that appears while the agenda
    // is running. Standup starts at 11:00, an hour before Planning.
    writeFile(folder + "/Work.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" +
                                        vevent("standup", "Standup", kNow.addSecs(3600)) + "END:VCALENDAR\r\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each pass asks for a new read, and both lists must match in the same pass, since the
            // store and the folder may deliver at different times.
            agenda->reread();
            return titles() == QStringList{"Standup", "Planning", "New York"} &&
                   reminders() == QStringList{"Buy stamps"};
        },
        30000))
        << titles().join(", ").toStdString() << " / " << reminders().join(", ").toStdString();
    // QDateTime compares instants, so the event may carry any zone. New York is on summer time by
    // this date, which makes 09:00 there 13:00 UTC; the event comes last only where that is later
    // than 12:00 local time.
    EXPECT_EQ(agenda->events().last().start, QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone("America/New_York")));
    const Agenda::Event planning = agenda->events()[1];
    EXPECT_EQ(planning.start, kNow.addSecs(7200));
    EXPECT_EQ(planning.color, QColor("#3478f6"));
    EXPECT_EQ(agenda->reminders().first().listTitle, "Lumbra Test Tasks");

    // A reminder written here lands in the store's default task list.
    agenda->addReminder("Call the bank");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reminders().contains("Call the bank"); }, 30000));
    bool stored = false;
    // Asks the peer itself, not the agenda, so a reminder that was merely listed would not pass.
    for (const QByteArray& c : peer.objects("", true)) stored = stored || c.contains("SUMMARY:Call the bank");
    EXPECT_TRUE(stored);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Reminders.ics")) << "not in a file while the store takes it";

    // Completing the store's task completes it there.
    for (const Agenda::Reminder& r : agenda->reminders())
        if (r.title == "Buy stamps") agenda->complete(r);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reminders().contains("Buy stamps"); }, 30000));
    bool completed = false;
    // A row that vanished does not prove a saved change. Both texts must be in the same object, so
    // another completed task does not count.
    for (const QByteArray& c : peer.objects(EdsPeer::tasksUid, true))
        completed = completed || (c.contains("UID:stamps") && c.contains("STATUS:COMPLETED"));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(failures.isEmpty());
}
