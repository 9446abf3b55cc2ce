// The Calendar pane's live rows: the calendar switches over "calendar.hidden" and Up Next.
#include "settings/CalendarRows.h"

#include "settings/RowHeader.h"
#include "settings/SimpleRow.h"
#include "ui/TextBlock.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets just the fields these tests need. The id, not the title, is what the hidden list stores.
CalendarStore::Calendar cal(const QString& id, const QString& title) {
    CalendarStore::Calendar c;
    c.id = id;
    c.title = title;
    c.color = Qt::red;
    return c;
}

} // namespace

TEST(CalendarList, HiddenTextEditsKeepOtherIdsAndIgnoreEmptyPieces) {
    struct Case {
        const char* before;
        const char* id;
        bool on;
        const char* after;
    };
    // Switching on takes an id out of the hidden text and switching off adds it, dropping empty
    // pieces on the way: ",Home.ics,,Work.ics," with Work.ics on becomes "Home.ics". An id such as
    // Gone.ics is kept, ids are compared without trimming, so " Work.ics" is a different one, and
    // an id already hidden is not added twice.
    const Case cases[] = {
        {"", "Work.ics", false, "Work.ics"},
        {",Home.ics,,Work.ics,", "Work.ics", true, "Home.ics"},
        {"Gone.ics", "Work.ics", false, "Gone.ics,Work.ics"},
        {" Work.ics", "Work.ics", true, " Work.ics"},
        {"Work.ics", "Work.ics", false, "Work.ics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(CalendarList::toggled(c.before, c.id, c.on), QString(c.after));
    }
    EXPECT_EQ(CalendarList::hiddenSet(",a,,b,"), (QSet<QString>{"a", "b"}));
}

TEST(CalendarList, ListsTheLoadedCalendarsWithSwitchesBoundToTheHiddenSet) {
    Defaults store(QString{});
    store.set("calendar.hidden", ",Home.ics,,");
    CalendarList::Calendars given{cal("Home.ics", "Home"), cal("Work.ics", "Work")};
    int asked = 0;
    // The loader answers through the event loop, as a slow source would. With the context as
    // receiver, Qt drops the queued answer if that object is destroyed first.
    CalendarList list(
        [&](QObject* context, std::function<void(const CalendarList::Calendars&)> done) {
            ++asked;
            QMetaObject::invokeMethod(
                context, [done, given] { done(given); }, Qt::QueuedConnection);
        },
        nullptr, store);
    ASSERT_TRUE(list.emptyRow()) << "nothing loaded yet";
    EXPECT_EQ(list.emptyRow()->header()->title()->text(), "No calendars yet");
    list.show();
    // loads() counts answers that arrived, while asked counts requests; together they show that
    // one showing led to one request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.loads() == 1; }, 3000));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(list.emptyRow());
    ASSERT_EQ(list.switches().size(), 2);
    EXPECT_FALSE(list.switches()[0]->isChecked()) << "Home is hidden";
    EXPECT_TRUE(list.switches()[1]->isChecked());

    list.switches()[1]->click();
    // Switching Work off appends its id and cleans up the stored ",Home.ics,,". Switching Home on
    // below then removes only its own id.
    EXPECT_EQ(store.stringOr("calendar.hidden", {}), "Home.ics,Work.ics");
    list.switches()[0]->click();
    EXPECT_EQ(store.stringOr("calendar.hidden", {}), "Work.ics");
    // A change made elsewhere shows at once.
    store.set("calendar.hidden", "");
    EXPECT_TRUE(list.switches()[0]->isChecked());
    EXPECT_TRUE(list.switches()[1]->isChecked());

    // Shown anew, it asks again.
    list.hide();
    list.show();
    // The count continues from the first showing, so 2 means exactly one further answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.loads() == 2; }, 3000));
}

// With no calendars the list says what to do as the permission row reads: never "allow access"
// beside "Allowed". It reads again when the permissions change.
TEST(CalendarList, AnEmptyListAgreesWithThePermissionRow) {
    Defaults store(QString{});
    // No value means the access is not known yet, which is a state of its own beside allowed and
    // refused.
    std::optional<bool> allowed;
    const auto none = [](QObject* context, std::function<void(const CalendarList::Calendars&)> done) {
        QMetaObject::invokeMethod(
            context, [done] { done({}); }, Qt::QueuedConnection);
    };
    // The list reads the variable through this function, so assigning to it changes nothing on
    // screen until accessChanged() is called.
    CalendarList list(none, nullptr, store, [&] { return allowed; });
    list.resize(560, 80);
    // Gives an empty string for a missing row, a missing subtitle and a hidden one alike.
    // isVisibleTo asks whether the subtitle would show with the list, so it does not depend on the
    // list being on screen.
    const auto subtitle = [&] {
        TextBlock* s = list.emptyRow() ? list.emptyRow()->header()->subtitle() : nullptr;
        return s && s->isVisibleTo(&list) ? s->text() : QString();
    };
    // While access is unknown the row gives no advice, since either sentence could contradict the
    // permission row.
    const std::pair<std::optional<bool>, QString> cases[] = {
        {std::nullopt, ""},
        {true, "Add one in your calendar app, or connect a link above"},
        {false, "Allow Calendar access above to list them"},
    };
    list.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.loads() == 1; }, 3000));
    for (const auto& [access, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        allowed = access;
        list.accessChanged();
        ASSERT_TRUE(list.emptyRow());
        // A row made in a shown list comes on screen with the next turn of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.emptyRow()->isVisible(); }, 3000));
        EXPECT_EQ(list.emptyRow()->header()->title()->text(), "No calendars yet");
        EXPECT_EQ(subtitle(), text);
        EXPECT_FALSE(subtitle().contains("Grant"));
    }
}

TEST(UpNextRow, FollowsTheEvents) {
    QString value = "Nothing scheduled";
    QObject source;
    std::function<void()> poke;
    // The second function hands over the callback the row wants called on changes. The test keeps
    // it in poke and so plays the event source: changing value alone is not noticed, and calling
    // poke makes the row read it again.
    UpNextRow row([&] { return value; }, [&](QObject*, std::function<void()> changed) { poke = changed; });
    EXPECT_EQ(row.row()->header()->title()->text(), "Up Next");
    EXPECT_EQ(row.row()->value()->text(), "Nothing scheduled");
    value = "Standup · 09:30";
    poke();
    EXPECT_EQ(row.row()->value()->text(), "Standup · 09:30");
}
