// The full-screen meeting alert: when it comes up for the next event, once per occurrence, one
// card per screen, and what its keys do.
#include "calendar/MeetingAlert.h"

#include "calendar/Agenda.h"
#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"
#include "ui/TextLine.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the alert through its static functions, whose cards, memory of past alerts, screen list
// and link opener are shared by the whole process. Most tests put events in the shared Agenda, set
// the manual clock, call check and look at the panels; others call show directly to test the cards
// and their keys. Because that state outlives a test, the fixture resets it before and after.
const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 0));

class MeetingAlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        MeetingAlert::reset();
        // Two screens side by side, so one alert means two panels throughout these tests.
        MeetingAlert::setScreens([] { return QList<QRect>{{0, 0, 800, 600}, {800, 0, 640, 480}}; });
        // The opener writes into this fixture, so TearDown has to replace it before the fixture
        // goes away.
        MeetingAlert::setOpener([this](const QUrl& url) { opened << url.toString(); });
        auto& d = Defaults::shared();
        d.set("calendar.fullScreenAlert", true);
        d.remove("calendar.alertTiming");
        d.remove("calendar.alertOnlyWithLink");
    }
    void TearDown() override {
        MeetingAlert::reset();
        MeetingAlert::setScreens({});
        MeetingAlert::setOpener({});
        Agenda::shared().setEvents({});
    }
    // The start is counted from the manual clock's present time, not from kNow, so advancing the
    // clock moves later meetings too. A negative value is a meeting under way; each lasts 30
    // minutes.
    Agenda::Event meeting(qint64 startIn, const QString& id = "m", std::optional<QString> notes = std::nullopt) {
        Agenda::Event e;
        e.id = id;
        e.title = "Planning";
        e.start = time.clock.now().addSecs(startIn);
        e.end = e.start.addSecs(1800);
        e.notes = notes;
        return e;
    }
    // The reset comes first, so a card or a remembered alert from the previous case cannot decide
    // this one.
    bool raisedFor(const Agenda::Event& e) {
        MeetingAlert::reset();
        Agenda::shared().setEvents({e});
        MeetingAlert::check();
        return !MeetingAlert::panels().isEmpty();
    }

    ScopedManualClock time{kNow};
    QStringList opened;
};

} // namespace

TEST_F(MeetingAlertTest, ItComesUpFromTheTimingBeforeTheStartToAMinuteAfter) {
    struct Case {
        double timing;
        qint64 startIn;
        bool raised;
    };
    // Timing is in minutes, and the window runs from that long before the start to just under 60 s
    // after it. With timing 1, 61 s ahead is too early and 60 s is in; 59 s after the start is in,
    // 60 s is out.
    const Case cases[] = {{1, 61, false}, {1, 60, true}, {1, -59, true}, {1, -60, false},
                          {0, 1, false},  {0, 0, true},  {10, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timing " << c.timing << ", start in " << c.startIn);
        Defaults::shared().set("calendar.alertTiming", c.timing);
        EXPECT_EQ(raisedFor(meeting(c.startIn)), c.raised);
    }
    Defaults::shared().set("calendar.fullScreenAlert", false);
    EXPECT_FALSE(raisedFor(meeting(30))) << "switched off";
}

TEST_F(MeetingAlertTest, OnlyWithALinkSkipsEventsWithoutOne) {
    Defaults::shared().set("calendar.alertOnlyWithLink", true);
    EXPECT_FALSE(raisedFor(meeting(30)));
    EXPECT_TRUE(MeetingAlert::shown().isEmpty()) << "examined again while the window lasts";
    // Same id and start as before; the link in the notes is all that changes the answer.
    EXPECT_TRUE(raisedFor(meeting(30, "m", "Join https://zoom.us/j/9")));
    ASSERT_TRUE(MeetingAlert::panels().first()->joinButton());
}

TEST_F(MeetingAlertTest, ADismissedOccurrenceStaysDismissedAndTheNextOneAlerts) {
    Agenda::shared().setEvents({meeting(30)});
    MeetingAlert::check();
    ASSERT_EQ(MeetingAlert::panels().size(), 2);
    MeetingAlert::dismiss();
    EXPECT_TRUE(MeetingAlert::panels().isEmpty());
    // The start is now 20 s ahead, well inside the window, so only the memory of the dismissed
    // alert keeps the card away.
    time.clock.advance(10);
    MeetingAlert::check();
    EXPECT_TRUE(MeetingAlert::panels().isEmpty()) << "still next, still in the window, already alerted";

    // The same daily meeting a day later.
    time.clock.advance(86400 - 10);
    Agenda::shared().setEvents({meeting(30)});
    MeetingAlert::check();
    EXPECT_EQ(MeetingAlert::panels().size(), 2);
}

TEST_F(MeetingAlertTest, OnlyTheNextEventIsExamined) {
    // Started 20 minutes ago with 10 to go. The later meeting would alert by itself, but is not
    // reached while this one counts as next.
    Agenda::Event running = meeting(-1200, "running");
    Agenda::shared().setEvents({running, meeting(30, "later")});
    MeetingAlert::check();
    EXPECT_TRUE(MeetingAlert::panels().isEmpty()) << "the running meeting is next and long started";
}

TEST_F(MeetingAlertTest, OneCardPerScreenAndEscapeOnAnyClosesAll) {
    MeetingAlert::show("Design review", kNow.addSecs(60), QUrl("https://zoom.us/j/0"));
    const QList<MeetingAlertView*> panels = MeetingAlert::panels();
    ASSERT_EQ(panels.size(), 2);
    for (MeetingAlertView* p : panels) {
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->title(), "Design review");
        EXPECT_EQ(p->countdown()->text(), "Starts in 1:00");
    }
    // Sent to the second card to show that a key on one closes both.
    QTest::keyClick(panels[1], Qt::Key_Escape);
    EXPECT_TRUE(MeetingAlert::panels().isEmpty());
}

TEST_F(MeetingAlertTest, ReturnJoinsOnlyOnceTheCardHasBeenUpASecond) {
    MeetingAlert::show("Design review", kNow.addSecs(60), QUrl("https://zoom.us/j/0"));
    QTest::keyClick(MeetingAlert::panels().first(), Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty()) << "a Return typed for something else";
    ASSERT_EQ(MeetingAlert::panels().size(), 2);
    // One full second is enough; the press above came at the same clock time as the card.
    time.clock.advance(1);
    QTest::keyClick(MeetingAlert::panels().first(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"https://zoom.us/j/0"});
    EXPECT_TRUE(MeetingAlert::panels().isEmpty());

    // Without a link there is no Join, and Return does nothing.
    MeetingAlert::show("Lunch", kNow, std::nullopt);
    EXPECT_FALSE(MeetingAlert::panels().first()->joinButton());
    time.clock.advance(2);
    QTest::keyClick(MeetingAlert::panels().first(), Qt::Key_Return);
    // Still the one link opened earlier.
    EXPECT_EQ(opened.size(), 1);
    MeetingAlert::panels().first()->dismissButton()->click();
    EXPECT_TRUE(MeetingAlert::panels().isEmpty());
}

TEST(MeetingAlertView, TheCountdownReadsStartsInThenStartedAgo) {
    const QDateTime start(QDate(2026, 3, 10), QTime(10, 0));
    struct Case {
        qint64 secondsBefore;
        const char* text;
    };
    // The offset is subtracted from the start: 61 gives a time 61 s before it, -75 one 75 s after.
    // Zero already reads as started. Hours appear only when needed, and minutes are then padded:
    // 3700 s is 1:01:40.
    for (const Case c : {Case{61, "Starts in 1:01"}, Case{1, "Starts in 0:01"}, Case{0, "Started 0:00 ago"},
                         Case{-75, "Started 1:15 ago"}, Case{-3700, "Started 1:01:40 ago"}}) {
        EXPECT_EQ(MeetingAlertView::countdownText(start, start.addSecs(-c.secondsBefore)), c.text);
    }
}
