// The activity views: ring progress and drawing, the tab's legends, the screen-time list and the
// two home cards, over a tracker of their own.
#include "trackers/ActivityCards.h"
#include "trackers/ActivityRings.h"
#include "trackers/ActivityTab.h"
#include "trackers/ActivityTracker.h"
#include "trackers/ScreenTimeList.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/Placeholder.h"
#include "ui/Ring.h"
#include "ui/TextLine.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives the views a tracker without input callbacks; its day is filled through showSample instead.
// The tracker has private settings, while the screen-time switch the tab follows lives in the
// shared ones, which outlast a single test.
class ActivityViews : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts group digits the American way, as in "5,000". The default locale
        // belongs to the whole process, so TearDown puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Set before each test because one of them turns the shared switch off and leaves it so.
        Defaults::shared().set("screenTime.enabled", true);
        tracker = std::make_unique<ActivityTracker>(dir.filePath("days.json"), defaults, ActivityTracker::Inputs{});
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QHash<QString, double> twelveApps() {
        QHash<QString, double> apps;
        // App 1 gets one minute and App 12 twelve, so the order by time is known and the sum is 78
        // minutes.
        for (int i = 1; i <= 12; ++i) apps.insert(QStringLiteral("App %1").arg(i), i * 60.0);
        return apps;
    }

    ScopedManualClock clock;
    QTemporaryDir dir;
    Defaults defaults{QString()};
    std::unique_ptr<ActivityTracker> tracker;
};

} // namespace

TEST(ActivityRingsShape, ProgressClampsOnlyWhenDrawn) {
    // The figures are keys, clicks, millimetres and applications. 150,000 mm is 150 m of a goal of
    // 100, giving 1.5; 12,000 of 5,000 keys gives 2.4; 6 of 4 sessions gives 1.5.
    const auto p = ActivityRings::progress(ActivityDay{12'000, 0, 150'000, {}}, 6);
    EXPECT_DOUBLE_EQ(p.move, 1.5);
    EXPECT_DOUBLE_EQ(p.type, 2.4);
    EXPECT_DOUBLE_EQ(p.focus, 1.5);
    // Drawing limits the value to the range 0 to 1, and NaN becomes 0 so that it never reaches the
    // painter as an angle.
    struct Case {
        double progress, drawn;
    } cases[] = {{1.5, 1}, {0.25, 0.25}, {0, 0}, {-1, 0}, {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(Ring::drawn(c.progress), c.drawn) << c.progress;

    const QList<QRectF> f = ActivityRings::frames(100);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0], QRectF(0, 0, 100, 100));
    // The rings shrink by 28.6 at each step, to widths of 71.4 and 42.8, and the innermost shares
    // the centre of the outermost.
    EXPECT_NEAR(f[1].width(), 100 - 2.6 * 11, 1e-9);
    EXPECT_NEAR(f[2].width(), 100 - 5.2 * 11, 1e-9);
    EXPECT_EQ(f[2].center(), QPointF(50, 50));
}

TEST(ActivityRingsShape, ArcStartsAtTwelveAndRunsClockwise) {
    // A quarter: just right of twelve is lit, just left of it is only the faint track.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // Starting fully transparent makes the alpha of a pixel show what was painted there: nothing,
    // the faint track or the lit arc.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        Ring::paint(p, QRectF(0, 0, 100, 100), 0.25, Qt::red, 10);
    }
    // The first two points mirror each other about the vertical centre line, 8 pixels to each
    // side, so an arc running the wrong way would light the left one.
    const QColor right = image.pixelColor(58, 5), left = image.pixelColor(42, 5), three = image.pixelColor(95, 50);
    EXPECT_GT(right.alpha(), 200);
    EXPECT_LT(left.alpha(), 80);
    // The lower bound matters too: the track must be visible, not absent.
    EXPECT_GT(left.alpha(), 20);
    EXPECT_GT(three.alpha(), 200); // the quarter ends at three o'clock
    EXPECT_LT(image.pixelColor(50, 95).alpha(), 80);
}

TEST_F(ActivityViews, EmptyDayLegendsAndList) {
    ActivityTab tab(*tracker);
    // Metres, keys and sessions are shown against their goals; clicks have none and stand alone.
    EXPECT_EQ(tab.shownDetails(), (QStringList{"0 of 100 m", "0 of 5,000 keys", "0 of 4 sessions", "0"}));
    ASSERT_NE(tab.list(), nullptr);
    EXPECT_EQ(tab.list()->totalText(), "0m");
    EXPECT_TRUE(tab.list()->showsEmptyLine());
    EXPECT_TRUE(tab.list()->shownNames().isEmpty());
}

TEST_F(ActivityViews, LegendsShowTheRealFiguresPastTheGoals) {
    tracker->showSample({12'000, 1'234, 150'000, {}});
    // The session counter is shared by the whole process, so it is emptied again at the end of the
    // test.
    FocusSessions::shared().setCount([] { return 6; });
    ActivityTab tab(*tracker);
    EXPECT_EQ(tab.shownDetails(), (QStringList{"150 of 100 m", "12,000 of 5,000 keys", "6 of 4 sessions", "1,234"}));
    ActivityCard card(*tracker, {});
    EXPECT_EQ(card.lines(), (QStringList{"150 m moved", "12,000 keys", "1,234 clicks"}));
    EXPECT_EQ(card.title(), "Daily Activity");
    FocusSessions::shared().setCount({});
}

TEST_F(ActivityViews, ListsTheLargestAppsAndTotalsThemAll) {
    tracker->showSample({0, 0, 0, twelveApps()});
    ActivityTab tab(*tracker);
    ASSERT_NE(tab.list(), nullptr);
    const QStringList nine = tab.list()->shownNames();
    // The tab lists nine applications, longest first, which leaves out App 3 to App 1.
    ASSERT_EQ(nine.size(), 9);
    EXPECT_EQ(nine.first(), "App 12");
    EXPECT_EQ(nine.last(), "App 4");
    // 78 minutes over all twelve.
    EXPECT_EQ(tab.list()->totalText(), "1h 18m");
    EXPECT_FALSE(tab.list()->showsEmptyLine());

    ScreenTimeCard card(*tracker);
    EXPECT_EQ(card.list()->shownNames(), (QStringList{"App 12", "App 11", "App 10", "App 9"}));
    // The card shows four names, yet its total still covers all twelve.
    EXPECT_EQ(card.list()->totalText(), "1h 18m");
    EXPECT_FALSE(card.title().has_value());
}

TEST_F(ActivityViews, TheListFollowsTheTrackerAndTheSetting) {
    ActivityTab tab(*tracker);
    tracker->showSample({0, 0, 0, {{"XTerm", 120}}});
    // Moves past the quarter second for which the tracker holds back its change signal, so the
    // open tab hears of the new day.
    clock.clock.advance(0.3);
    ASSERT_NE(tab.list(), nullptr);
    EXPECT_EQ(tab.list()->shownNames(), QStringList{"XTerm"});
    EXPECT_EQ(tab.list()->totalText(), "2m");

    Defaults::shared().set("screenTime.enabled", false);
    // The tab reacts at once, without a clock step. list() is null while the setting is off, so a
    // pointer taken earlier must not be kept across the change.
    EXPECT_EQ(tab.list(), nullptr);
    auto* placeholder = tab.findChild<Placeholder*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), "Screen Time is off in Settings › Activity.");
    // The home card keeps showing what was recorded.
    ScreenTimeCard card(*tracker);
    EXPECT_EQ(card.list()->shownNames(), QStringList{"XTerm"});
}

TEST_F(ActivityViews, TabLaysOutItsTwoCards) {
    tracker->showSample({12'345, 99'999, 150'000, twelveApps()});
    ActivityTab tab(*tracker);
    tab.resize(740, 260);
    tab.show();
    // Lets the pending layout events run; sizes and positions read before that could be out of
    // date.
    QCoreApplication::processEvents();
    auto* rings = tab.findChild<ActivityRings*>();
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->size(), QSize(120, 120));
    // Direct children only, so a card nested deeper would not disturb the count or the order.
    const QList<Card*> cards = tab.findChildren<Card*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->width(), ActivityTab::kLeftWidth);
    EXPECT_EQ(cards[1]->geometry().left(), ActivityTab::kLeftWidth + 12);
    // (60, 60) is the middle of the 120-pixel rings, mapped into the tab's coordinates before it
    // is compared with the card.
    EXPECT_TRUE(cards[0]->geometry().contains(rings->mapTo(&tab, QPoint(60, 60))));
    // The longest figures still fit beside the rings.
    for (const TextLine* line : cards[0]->findChildren<TextLine*>())
        EXPECT_EQ(line->shownText(), line->text()) << line->text().toStdString();
    // Lines hidden within the tab are skipped, since their shown text need not match their full
    // text.
    for (const TextLine* line : cards[1]->findChildren<TextLine*>())
        if (line->isVisibleTo(&tab)) EXPECT_EQ(line->shownText(), line->text()) << line->text().toStdString();
}
