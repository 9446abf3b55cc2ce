// The calendar and month widgets over a feed: which events each lists, the month's grid under the
// locale's first weekday, and the event row they share.
#include "platform/base/Clock.h"
#include "widgets/CalendarWidget.h"
#include "widgets/EventRow.h"
#include "widgets/MonthWidget.h"
#include "widgets/RemindersWidget.h"

#include <QImage>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A Friday; local time, as the views judge days.
const QDate kToday(2025, 3, 14);

// Counts days from kToday, negative for the past: at(-1, 20) is 13 March 2025, 20:00, in the
// machine's local zone.
QDateTime at(int dayOffset, int hour, int minute = 0) {
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute));
}

// The id doubles as the title, so a test can name an event once and find it again through ids() or
// rowTitles().
AgendaFeed::Event event(const QString& id, const QDateTime& start, const QDateTime& end, bool allDay = false) {
    return {id, id, start, end, allDay, QColor(Qt::blue)};
}

AgendaFeed feed(const QList<AgendaFeed::Event>& events, bool access = true) {
    // The list is captured by value, so the feed keeps working after the caller's temporary list
    // is gone. One access flag serves for both calendar and reminders, the reminder list stays
    // empty, and subscribe is left unset: a view over this feed gets no change notices.
    AgendaFeed f;
    f.read = [events, access] { return AgendaFeed::Reading{events, access, {}, access}; };
    return f;
}

// Swaps the default locale for one scope. Declare it ahead of the widgets under test, so that they
// are built under the new locale and destroyed before the old one returns.
class InLocale {
public:
    explicit InLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~InLocale() { QLocale::setDefault(m_before); }

private:
    // Default-constructed, which copies the current default locale. Members are initialised before
    // the constructor body runs, so this holds the earlier locale and not the new one.
    QLocale m_before;
};

QStringList ids(const QList<AgendaFeed::Event>& events) {
    QStringList out;
    for (const AgendaFeed::Event& e : events) out << e.id;
    return out;
}

QStringList rowTitles(const QList<EventRow*>& rows) {
    QStringList out;
    for (const EventRow* r : rows) out << r->titleText();
    return out;
}

} // namespace

TEST(CalendarWidget, TodaysRemainingEvents) {
    const QDateTime now = at(0, 12);
    const struct {
        // The cases pin both ends of the rule. An event ending exactly at now is over, and one
        // that began yesterday is left out even while it still runs, so the start must fall on
        // today. An all-day event starts at today's midnight and ends at the next, which passes
        // both conditions.
        const char* name;
        AgendaFeed::Event e;
        bool listed;
    } cases[] = {
        {"ended a minute ago", event("a", at(0, 10), at(0, 11, 59)), false},
        {"ends right now", event("b", at(0, 11), now), false},
        {"running now", event("c", at(0, 11, 30), at(0, 12, 30)), true},
        {"began yesterday, still running", event("d", at(-1, 20), at(0, 13)), false},
        {"later today", event("e", at(0, 15), at(0, 16)), true},
        {"all day today", event("f", at(0, 0), at(1, 0), true), true},
        {"tomorrow", event("g", at(1, 9), at(1, 10)), false},
    };
    // Each event is filtered alone, so the size of the result says directly whether that event was
    // kept.
    for (const auto& c : cases)
        EXPECT_EQ(CalendarWidget::remainingToday({c.e}, now).size(), c.listed ? 1 : 0) << c.name;
}

TEST(CalendarWidget, PageRowsAndMessages) {
    InLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Fixes now at Friday noon for the widget built below; the heading, the day number and the
    // choice of remaining events all depend on it.
    ScopedManualClock clock(at(0, 12));

    AgendaFeed::Event untitled = event("u", at(0, 13), at(0, 14));
    // An event without a title must still give a readable row; the row shows "Event" in its place.
    untitled.title.clear();
    // At noon "gone" is over and three events remain, but the page has two rows, so "late" is cut.
    // The rows keep the order of the feed: the all-day event stays second although it starts at
    // midnight, before the untitled one.
    CalendarWidget three(feed({event("gone", at(0, 9), at(0, 10)), untitled, event("all", at(0, 0), at(1, 0), true),
                               event("late", at(0, 18), at(0, 19))}));
    EXPECT_EQ(three.headingText(), "FRIDAY");
    EXPECT_EQ(three.dayText(), "14");
    EXPECT_EQ(three.messageText(), "");
    ASSERT_EQ(three.rows().size(), 2);
    EXPECT_EQ(rowTitles(three.rows()), (QStringList{"Event", "all"}));
    EXPECT_EQ(three.rows()[0]->id(), "u");
    // Formatted through the same default locale as the widget's, so the expectation does not spell
    // out the separator before AM or PM.
    EXPECT_EQ(three.rows()[0]->timeText(), QLocale().toString(QTime(13, 0), QLocale::ShortFormat));
    EXPECT_EQ(three.rows()[1]->timeText(), "All-day");

    const struct {
        const char* name;
        QList<AgendaFeed::Event> events;
        bool access;
        const char* message;
        int rows;
    } cases[] = {
        {"nothing left today",
         {event("gone", at(0, 9), at(0, 10)), event("next", at(1, 9), at(1, 10))},
         true,
         "No more events today",
         0},
        {"no access", {}, false, "Allow Calendar in Settings", 0},
        {"no access whatever the list holds",
         {event("x", at(0, 15), at(0, 16))},
         false,
         "Allow Calendar in Settings",
         1},
    };
    // The message and the rows are decided separately. In the last case access is missing while
    // the feed still hands out an event: the access message wins over the other texts, and the row
    // is built all the same.
    for (const auto& c : cases) {
        CalendarWidget w(feed(c.events, c.access));
        EXPECT_EQ(w.messageText(), c.message) << c.name;
        EXPECT_EQ(w.rows().size(), c.rows) << c.name;
    }
}

TEST(CalendarWidget, FollowsTheModel) {
    ScopedManualClock clock(at(0, 12));
    // The list and the callback are captured by reference below. They are declared before the feed
    // and the widget, so they outlive both.
    QList<AgendaFeed::Event> events{event("a", at(0, 15), at(0, 16))};
    std::function<void()> changed;
    AgendaFeed f;
    f.read = [&events] { return AgendaFeed::Reading{events, true, {}, true}; };
    // Keeps the widget's callback instead of connecting it to anything, so the test decides when
    // the model reports a change.
    f.subscribe = [&changed](QObject*, std::function<void()> fn) { changed = std::move(fn); };
    CalendarWidget w(f);
    ASSERT_EQ(w.rows().size(), 1);
    // The event ends; the next update of the model drops it.
    clock.clock.setNow(at(0, 16, 1));
    // Proves that the widget subscribed, and guards the next line: calling an empty std::function
    // throws.
    ASSERT_TRUE(changed);
    changed();
    EXPECT_TRUE(w.rows().isEmpty());
    EXPECT_EQ(w.messageText(), "No more events today");
}

TEST(EventRow, BarAndLines) {
    AgendaFeed::Event e = event("id", at(0, 9), at(0, 10));
    e.color = QColor(255, 45, 85);
    // The last argument writes the second line, so the row shows "soon" in place of a time derived
    // from the event.
    EventRow row(e, 8, 26, [](const AgendaFeed::Event&) { return QStringLiteral("soon"); });
    row.resize(200, 40);
    EXPECT_EQ(row.titleText(), "id");
    EXPECT_EQ(row.timeText(), "soon");
    // The bar is 26 high and centred in the 40 pixel row: (40 - 26) / 2 = 7 from the top. It
    // covers x 0 to 4, which is why x 2 is probed for the colour and x 6 for the gap.
    EXPECT_EQ(row.barRect(), QRectF(0, 7, 4, 26));
    QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the gap that
    // has to stay transparent.
    row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(QColor(image.pixel(2, 20)), e.color);
    EXPECT_EQ(qAlpha(image.pixel(6, 20)), 0) << "the spacing stays clear";
    // A calendar without a colour still draws a bar.
    e.color = QColor();
    EXPECT_TRUE(EventRow::barColor(e).isValid());
}

TEST(MonthWidget, LeadingBlanksAndLabels) {
    // The blanks are the days from the week's first day to the first of the month. March 2025
    // starts on a Saturday: six blanks after a Sunday start, five after a Monday start. The cells
    // are blanks plus days, 6 + 31 = 37, with no padding after the last day.
    const struct {
        const char* name;
        QDate first;
        Qt::DayOfWeek firstWeekday;
        int blanks;
        int cells;
    } cases[] = {
        {"Sunday first, 31 days from a Saturday", QDate(2025, 3, 1), Qt::Sunday, 6, 37},
        {"Sunday first, starting on Sunday", QDate(2025, 6, 1), Qt::Sunday, 0, 30},
        {"Monday first, from a Saturday", QDate(2025, 3, 1), Qt::Monday, 5, 36},
        {"Monday first, starting on Monday", QDate(2025, 9, 1), Qt::Monday, 0, 30},
        {"Monday first, starting on Sunday", QDate(2025, 6, 1), Qt::Monday, 6, 36},
        {"Saturday first, 28 days", QDate(2025, 2, 1), Qt::Saturday, 0, 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MonthWidget::leadingBlanks(c.first, c.firstWeekday), c.blanks) << c.name;
        const QList<MonthGrid::Cell> cells = MonthWidget::cells(c.first, c.firstWeekday, {});
        EXPECT_EQ(cells.size(), c.cells) << c.name;
        // value() gives an empty cell when the index is out of range, so a grid that is too short
        // fails the comparison instead of stopping the run.
        EXPECT_EQ(cells.value(c.blanks).day, 1) << c.name;
        EXPECT_EQ(cells.last().day, c.first.daysInMonth()) << c.name;
    }
    EXPECT_EQ(MonthWidget::weekdayLabels(QLocale(QLocale::English, QLocale::UnitedStates)),
              (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The labels expected next hold just for a Monday start, so the locale data is checked first.
    ASSERT_EQ(british.firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(MonthWidget::weekdayLabels(british), (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
    EXPECT_EQ(MonthWidget::weekdayLabels(QLocale::c()), (QStringList{"M", "T", "W", "T", "F", "S", "S"}))
        << "letters, not the C locale's digits";
}

TEST(MonthWidget, TodayAndEventDays) {
    const QDate today(2025, 3, 28);
    const QDateTime now(today, QTime(12, 0));
    const QList<AgendaFeed::Event> events{
        {"today", "", QDateTime(today, QTime(15, 0)), QDateTime(today, QTime(16, 0)), false, {}},
        {"sunday",
         "",
         QDateTime(QDate(2025, 3, 30), QTime(9, 0)),
         QDateTime(QDate(2025, 3, 30), QTime(10, 0)),
         false,
         {}},
        {"april", "", QDateTime(QDate(2025, 4, 2), QTime(9, 0)), QDateTime(QDate(2025, 4, 2), QTime(10, 0)), false, {}},
    };
    // The set holds bare day numbers, so the month has to be filtered here. Without that, 2 April
    // would come out as day 2 and put a dot under 2 March.
    const QSet<int> days = MonthWidget::eventDays(events, now);
    EXPECT_EQ(days, (QSet<int>{28, 30})) << "the next month's event marks nothing";
    const QList<MonthGrid::Cell> cells = MonthWidget::cells(today, Qt::Sunday, days);
    // 1 March 2025 is a Saturday in a week starting on Sunday. Day d therefore sits at index 6 + d
    // - 1, which puts the 28th at 33.
    const int blanks = 6;
    // The fields are the day, whether it is today, and whether it has a dot. The 28th does have an
    // event, yet being today suppresses its dot.
    EXPECT_EQ(cells[blanks + 27], (MonthGrid::Cell{28, true, false})) << "today's dot stays clear";
    EXPECT_EQ(cells[blanks + 29], (MonthGrid::Cell{30, false, true}));
    EXPECT_EQ(cells[blanks + 1], (MonthGrid::Cell{2, false, false}));
    EXPECT_EQ(cells[0], MonthGrid::Cell{});
    // A year later the same month has no events of this list.
    EXPECT_TRUE(MonthWidget::eventDays(events, now.addYears(1)).isEmpty());
}

TEST(MonthWidget, DrawsTodaysDiscAndTheDots) {
    InLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today(2025, 3, 28);
    ScopedManualClock clock(QDateTime(today, QTime(12, 0)));
    MonthWidget w(feed({{"today", "Today", QDateTime(today, QTime(15, 0)), QDateTime(today, QTime(16, 0)), false, {}},
                        {"sunday",
                         "Sunday",
                         QDateTime(QDate(2025, 3, 30), QTime(9, 0)),
                         QDateTime(QDate(2025, 3, 30), QTime(10, 0)),
                         false,
                         {}}}));
    w.resize(364, 382);
    w.show();
    EXPECT_EQ(w.headingText(), "MARCH");
    EXPECT_EQ(w.grid()->labels(), (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The qualified name calls QWidget's render whatever function of that name MonthWidget
    // declares itself.
    w.QWidget::render(&image);
    // Takes a point in the grid's coordinates and reads it from the picture of the whole widget.
    // QColor drops the alpha of a QRgb, so a pixel left transparent reads as black with lightness
    // 0.
    const auto pixel = [&](const QPointF& inGrid) {
        return QColor(image.pixel(w.grid()->mapTo(&w, inGrid.toPoint())));
    };
    const MonthGrid* g = w.grid();
    const int todayIndex = 6 + 27, sundayIndex = 6 + 29;
    // Left of the digits, inside the disc.
    const QRectF disc = g->discRect(todayIndex);
    const QColor red = pixel(QPointF(disc.left() + 3, disc.center().y()));
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 100);
    EXPECT_GT(pixel(g->dotRect(sundayIndex).center()).lightness(), 80) << "a dot under Sunday";
    EXPECT_LT(pixel(g->dotRect(todayIndex).center()).lightness(), 40) << "none under today";
    EXPECT_LT(pixel(g->dotRect(todayIndex + 1).center()).lightness(), 40) << "none under a day without events";
    EXPECT_LT(pixel(QPointF(g->discRect(sundayIndex).left() + 3, disc.center().y())).lightness(), 40);
    // Every day cell has the disc's and the dot's height; the last of six rows fits the grid.
    EXPECT_LE(g->cellRect(int(g->cells().size()) - 1).bottom(), g->height());
}

TEST(MonthWidget, UpcomingList) {
    InLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime now = at(0, 12);
    ScopedManualClock clock(now);
    // Four candidates for three places. The event already running counts as upcoming, and "d" is
    // dropped because it comes fourth.
    const QList<AgendaFeed::Event> four{event("running", at(0, 11), at(0, 13)), event("b", at(0, 15, 30), at(0, 16)),
                                        event("c", at(1, 0), at(2, 0), true), event("d", at(2, 9), at(2, 10))};
    EXPECT_EQ(ids(MonthWidget::upcoming(four, now)), (QStringList{"running", "b", "c"}));
    // Puts an ended event in front, so the widget must filter before it limits: limiting first
    // would leave it with two rows.
    MonthWidget w(feed(QList<AgendaFeed::Event>{event("ended", at(0, 9), at(0, 10))} + four));
    ASSERT_EQ(w.rows().size(), 3);
    EXPECT_EQ(w.messageText(), "");
    EXPECT_EQ(w.rows()[1]->timeText(), "Fri 3:30 PM");
    EXPECT_EQ(w.rows()[2]->timeText(), "Sat 12:00 AM") << "an all-day event shows its midnight";

    // Passed as an argument while the default locale stays English, so the text must follow the
    // locale it is given. German uses the 24-hour pattern, without AM or PM.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(MonthWidget::timeLine(event("b", at(0, 15, 30), at(0, 16)), german),
              german.toString(at(0, 15, 30), QStringLiteral("ddd H:mm")));

    const struct {
        const char* name;
        bool access;
        const char* message;
    } cases[] = {{"nothing ahead", true, "No upcoming events"}, {"no access", false, "Allow Calendar in Settings"}};
    // The feed holds just an ended event in both cases, so there are no rows and the access flag
    // alone picks the message.
    for (const auto& c : cases) {
        MonthWidget empty(feed({event("ended", at(0, 9), at(0, 10))}, c.access));
        EXPECT_EQ(empty.messageText(), c.message) << c.name;
        EXPECT_TRUE(empty.rows().isEmpty()) << c.name;
    }
}

// They redraw when the model changes and at no other time.
TEST(CalendarViews, NoTimersOfTheirOwn) {
    AgendaFeed f;
    // Every reading places the event a minute ahead of the real time, so the views hold something
    // that is about to start, the situation in which a view might set a timer for itself.
    f.read = [] {
        AgendaFeed::Reading r;
        r.events = {event("a", QDateTime::currentDateTime().addSecs(60), QDateTime::currentDateTime().addSecs(120))};
        r.reminders = {{"r", "Reminder", "l"}};
        r.calendarAccess = r.remindersAccess = true;
        return r;
    };
    CalendarWidget calendar(f);
    MonthWidget month(f);
    RemindersWidget reminders(f);
    // The element type is spelled out because the three pointers have different types.
    // findChildren searches the whole tree below each view, so a timer owned by a row or a grid
    // counts too.
    for (const QWidget* w : std::initializer_list<const QWidget*>{&calendar, &month, &reminders})
        EXPECT_TRUE(w->findChildren<QTimer*>().isEmpty()) << w->metaObject()->className();
}
