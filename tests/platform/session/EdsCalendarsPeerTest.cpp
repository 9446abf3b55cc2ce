// The desktop's calendars through the real Evolution Data Server on a private bus: the enabled
// calendar and task list with what another program added, changes followed through the store's
// views, and tasks added to the default task list and completed.
#include "platform/session/EdsCalendars.h"
#include "support/EdsPeer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives EdsCalendars against a data server run by EdsPeer, and once on a bus without one. In one
// direction the peer writes components as another program would, and the tests wait until the
// store's reading holds them. In the other, addTask() and completeTask() write, and the peer reads
// the result back. Answers come later through callbacks or views, so the waits keep the event loop
// running until a condition holds. The calendar texts are built here and found again by their UID
// or SUMMARY.
QByteArray vevent(const QByteArray& uid, const QByteArray& summary, const QByteArray& start) {
    // The event ends at 23:59 on the day it starts: for 20260310T120000, left(9) keeps
    // "20260310T", and the end becomes 20260310T235900. The start must therefore have an
    // eight-digit date followed by T.
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART:" + start + "\r\nDTEND:" + start.left(9) + "235900\r\nEND:VEVENT\r\n";
}

// No STATUS is written, so a STATUS:COMPLETED found later can only come from completing the task.
QByteArray vtodo(const QByteArray& uid, const QByteArray& summary) {
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary + "\r\nEND:VTODO\r\n";
}

// The list with that title, with what it holds.
std::optional<DesktopCalendars::List> listNamed(const DesktopCalendars& store, const QString& title) {
    for (const DesktopCalendars::List& l : store.reading().lists)
        if (l.title == title) return l;
    return std::nullopt;
}

// A list that is not there yet counts as not holding the text, so this can be polled before the
// list appears. The text may match anywhere in a component.
bool holds(const std::optional<DesktopCalendars::List>& list, const QByteArray& text) {
    if (!list) return false;
    for (const QByteArray& c : list->components)
        if (c.contains(text)) return true;
    return false;
}

} // namespace

TEST(EdsCalendarsPeer, ReadsTheEnabledListsAndFollowsTheirChanges) {
    EdsPeer peer;
    LUMBRA_REQUIRE_EDS(peer);
    EdsCalendars store;
    EXPECT_FALSE(store.reading().answered) << "nothing is known before it asked";
    store.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listNamed(store, "Lumbra Test Tasks").has_value(); }, 30000));

    // Another program adds an event and a task: the views report them and the reading follows.
    QSignalSpy changes(&store, &DesktopCalendars::changed);
    QString why;
    // The flag goes with the kind of component: false for an event, true for a task.
    ASSERT_TRUE(peer.add(EdsPeer::calendarUid, false, vevent("planning", "Planning", "20260310T120000"), &why))
        << why.toStdString();
    ASSERT_TRUE(peer.add(EdsPeer::tasksUid, true, vtodo("stamps", "Buy stamps"), &why)) << why.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return holds(listNamed(store, "Lumbra Test Calendar"), "SUMMARY:Planning") &&
                   holds(listNamed(store, "Lumbra Test Tasks"), "SUMMARY:Buy stamps");
        },
        30000));
    const DesktopCalendars::Reading r = store.reading();
    EXPECT_TRUE(r.answered);
    EXPECT_TRUE(r.canAddTasks);
    // The list can be dereferenced without a check, since the wait above ended only once this
    // calendar held the event.
    const auto calendar = listNamed(store, "Lumbra Test Calendar");
    EXPECT_FALSE(calendar->tasks);
    EXPECT_EQ(calendar->color, QColor("#3478f6"));
    EXPECT_TRUE(listNamed(store, "Lumbra Test Tasks")->tasks);
    // Only a minimum is checked, because the two additions may be reported together or one by one.
    EXPECT_GE(changes.size(), 1);

    // This event comes after earlier changes were already delivered, so it shows that following
    // goes on beyond the first report.
    ASSERT_TRUE(peer.add(EdsPeer::calendarUid, false, vevent("review", "Review", "20260311T090000"), &why))
        << why.toStdString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return holds(listNamed(store, "Lumbra Test Calendar"), "SUMMARY:Review"); }, 30000));
}

TEST(EdsCalendarsPeer, TasksGoToTheDefaultTaskListAndAreCompletedThere) {
    EdsPeer peer;
    LUMBRA_REQUIRE_EDS(peer);
    EdsCalendars store;
    store.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.reading().canAddTasks; }, 30000));

    // An empty optional means no answer yet, which keeps a late callback apart from one that
    // reported failure.
    std::optional<bool> added;
    store.addTask(vtodo("call", "Call the bank"), [&](bool ok) { added = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.has_value(); }, 30000));
    ASSERT_TRUE(*added);
    // Looks at what the peer reads from the server and not at the store's own reading, so it
    // proves the write arrived. Both texts must be in the same component.
    const auto inDefault = [&](const QByteArray& text) {
        for (const QByteArray& c : peer.objects("", true))
            if (c.contains("UID:call") && c.contains(text)) return true;
        return false;
    };
    EXPECT_TRUE(inDefault("SUMMARY:Call the bank"));

    // The list the task landed in, as the reading names it.
    QString listId;
    // The add callback and the view's report are separate events, so the reading may lag behind a
    // successful add. The predicate stores the id as it searches, and completeTask() needs that id
    // below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const DesktopCalendars::List& l : store.reading().lists)
                if (l.tasks && std::any_of(l.components.begin(), l.components.end(),
                                           [](const QByteArray& c) { return c.contains("UID:call"); }))
                    listId = l.id;
            return !listId.isEmpty();
        },
        30000));
    std::optional<bool> completed;
    // The fixed time makes the written stamp predictable: 10:00 UTC on 10 March 2026 must appear
    // as COMPLETED:20260310T100000Z.
    store.completeTask(listId, "call", QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC),
                       [&](bool ok) { completed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.has_value(); }, 30000));
    EXPECT_TRUE(*completed);
    EXPECT_TRUE(inDefault("STATUS:COMPLETED"));
    EXPECT_TRUE(inDefault("COMPLETED:20260310T100000Z"));

    std::optional<bool> missing;
    // An unknown UID must still lead to a callback, with false; without one the wait would run
    // out.
    store.completeTask(listId, "no-such-task", QDateTime::currentDateTimeUtc(), [&](bool ok) { missing = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.has_value(); }, 30000));
    EXPECT_FALSE(*missing);
}

// Without a store on the bus the registry never answers and nothing can be added.
TEST(EdsCalendarsPeer, WithoutTheStoreNothingAnswers) {
    // The client library's settings stay in memory, away from any dconf of the machine.
    const QByteArray backend = qgetenv("GSETTINGS_BACKEND");
    qputenv("GSETTINGS_BACKEND", "memory");
    // Puts the variable back on every way out of the test, a skip included. Its instance is
    // created before the bus and the store, so it is destroyed after both, and they never see the
    // old value. An empty earlier value ends as an unset variable.
    struct Restore {
        QByteArray value;
        ~Restore() {
            if (value.isEmpty())
                qunsetenv("GSETTINGS_BACKEND");
            else
                qputenv("GSETTINGS_BACKEND", value);
        }
    } restore{backend};
    PrivateBus bus;
    QString why;
    if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
        GTEST_SKIP() << "no private session bus: " << why.toStdString();
    EdsCalendars store;
    QSignalSpy changes(&store, &DesktopCalendars::changed);
    store.start();
    std::optional<bool> added;
    // Called straight after start(), before anything has answered. The request must not be dropped
    // silently: the callback has to come, and with false.
    store.addTask(vtodo("x", "X"), [&](bool ok) { added = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.has_value(); }, 60000));
    EXPECT_FALSE(*added);
    EXPECT_FALSE(store.reading().answered);
    EXPECT_FALSE(store.reading().canAddTasks);
}
