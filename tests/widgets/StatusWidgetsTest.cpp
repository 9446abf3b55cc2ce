/*
 * Checks the battery, system and timer widgets against feeds that return a fixed reading, so the
 * expected texts, colours and ring values follow from the numbers in each test. Counters passed to
 * the feed helpers show when a widget asks for fresh data: on being shown, not on being built. The
 * last test swaps the fixed timer feed for a real Countdown and follows a start and a stop through
 * the buttons.
 */
#include "widgets/StatusWidgets.h"
#include "app/DesktopWidgetViews.h"
#include "platform/files/Defaults.h"
#include "timer/Countdown.h"
#include "ui/PeekButton.h"
#include "ui/Ring.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The reading is copied into the lambda, but refreshes is kept as a pointer, so the counter has to
// outlive the feed's use. Null means the calls are not counted.
BatteriesFeed batteries(BatteriesFeed::Reading r, int* refreshes = nullptr) {
    BatteriesFeed f;
    f.read = [r] { return r; };
    f.refreshIfStale = [refreshes] {
        if (refreshes) ++*refreshes;
    };
    return f;
}

SystemFeed system(SystemFeed::Reading r, int* polls = nullptr) {
    SystemFeed f;
    f.read = [r] { return r; };
    f.poll = [polls] {
        if (polls) ++*polls;
    };
    return f;
}

TimerFeed timer(TimerFeed::Reading r) {
    TimerFeed f;
    f.read = [r] { return r; };
    return f;
}

} // namespace

// Red includes 20 and ends there; 21 is green. An unknown level is green too, with an empty ring
// and a dash, so it does not look like a low battery.
TEST(BatteryRing, ColourProgressAndCaption) {
    EXPECT_EQ(BatteryRing::color(20), Look::named(NamedColor::Red));
    EXPECT_EQ(BatteryRing::color(21), Look::named(NamedColor::Green));
    EXPECT_EQ(BatteryRing::color(std::nullopt), Look::named(NamedColor::Green));
    EXPECT_DOUBLE_EQ(BatteryRing::progress(20), 0.2);
    EXPECT_DOUBLE_EQ(BatteryRing::progress(std::nullopt), 0);
    EXPECT_EQ(BatteryRing::caption(20), QString("20%"));
    EXPECT_EQ(BatteryRing::caption(std::nullopt), QString("—"));
}

TEST(BatteriesWidget, ColumnsFollowTheAccessories) {
    struct Case {
        int accessories;
        int rings;
        int placeholders;
    };
    // The machine's own battery takes the first column. Without accessories three placeholders
    // fill up to four columns, one accessory gives two rings and no placeholder, and five are cut
    // to three so that four rings remain.
    for (const Case c : {Case{0, 1, 3}, Case{1, 2, 0}, Case{5, 4, 0}}) {
        BatteriesFeed::Reading r{20, false, {}};
        for (int i = 0; i < c.accessories; ++i) r.accessories.append({"keyboard", 50 + i});
        BatteriesWidget w(batteries(r));
        w.resize(364, 170);
        w.show();
        int rings = 0, places = 0;
        // The conditional picks which of the two counters is incremented: a column that is not a
        // BatteryRing counts as a placeholder.
        for (QWidget* col : w.columns()) (qobject_cast<BatteryRing*>(col) ? rings : places)++;
        EXPECT_EQ(rings, c.rings) << c.accessories;
        EXPECT_EQ(places, c.placeholders) << c.accessories;
        // Equal shares of the width.
        for (QWidget* col : w.columns()) EXPECT_NEAR(col->width(), (364 - 32) / w.columns().size(), 2);
    }
}

TEST(BatteriesWidget, PlaceholdersLevelWithTheRing) {
    BatteriesWidget w(batteries({20, false, {}}));
    w.resize(364, 170);
    w.show();
    auto* mac = qobject_cast<BatteryRing*>(w.columns()[0]);
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->captionText(), QString("20%"));
    EXPECT_EQ(mac->ring()->progress(), 0.2);
    EXPECT_FALSE(mac->charging());
    // The two circles sit in different columns, so both tops are mapped to the widget before they
    // are compared.
    const int ringTop = mac->ring()->mapTo(&w, QPoint()).y();
    const QWidget* circle = w.columns()[1]->findChild<Ring*>();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->mapTo(&w, QPoint()).y(), ringTop);
}

TEST(BatteriesWidget, RefreshesStaleAccessoriesWhenShown) {
    int refreshes = 0;
    BatteriesWidget w(batteries({100, true, {}}, &refreshes));
    EXPECT_EQ(refreshes, 0);
    w.show();
    EXPECT_EQ(refreshes, 1);
    auto* mac = qobject_cast<BatteryRing*>(w.columns()[0]);
    ASSERT_TRUE(mac->bolt());
    // The bolt sits centred on the ring's top.
    const QRect bolt = mac->bolt()->geometry(), ring = mac->ringFrame();
    EXPECT_NEAR(bolt.center().y(), ring.top(), 1);
    EXPECT_NEAR(bolt.center().x(), ring.center().x(), 1);
    // The temporary widget lives until the end of the full expression, which keeps the column
    // pointer valid for the bolt() call.
    EXPECT_FALSE(qobject_cast<BatteryRing*>(BatteriesWidget(batteries({50, false, {}})).columns()[0])->bolt());
}

// The percentage is cut, not rounded: 0.999 gives 99, so 100 appears only once it is reached.
// Values above 1 go past 100, and NaN or infinity give the dash.
TEST(GaugeRing, Number) {
    const std::pair<double, const char*> cases[] = {
        {0.4567, "45"}, {1.2, "120"}, {0.999, "99"}, {0, "0"}, {NAN, "—"}, {INFINITY, "—"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(GaugeRing::number(value), QString(text)) << value;
}

TEST(SystemWidget, GaugesAndBottomRow) {
    int polls = 0;
    // With fans the end text is a fan speed cut to whole turns, 1234.9 to 1234, and the second fan
    // does not appear. Without fans the GPU temperature takes that place.
    SystemWidget w(system({0.4567, 1.2, 0.5, "52°C", "—", {1234.9, 800}}, &polls));
    ASSERT_EQ(w.gauges().size(), 3);
    EXPECT_EQ(w.gauges()[0]->numberText(), QString("45"));
    EXPECT_EQ(w.gauges()[1]->numberText(), QString("120"));
    // The ring receives the value above 1 unchanged, so clamping is not the gauge's job.
    EXPECT_EQ(w.gauges()[1]->ring()->progress(), 1.2);
    EXPECT_EQ(w.temperatureText(), QString("52°C"));
    EXPECT_EQ(w.endText(), QString("1234"));
    EXPECT_TRUE(w.showsFan());
    EXPECT_EQ(polls, 0);
    w.show();
    EXPECT_EQ(polls, 1);

    SystemWidget noFans(system({0.1, 0.2, 0.3, "—", "—", {}}));
    EXPECT_EQ(noFans.endText(), QString("GPU —"));
    EXPECT_FALSE(noFans.showsFan());
    EXPECT_EQ(noFans.temperatureText(), QString("—"));
    SystemWidget gpu(system({0.1, 0.2, 0.3, "40°C", "61°C", {}}));
    EXPECT_EQ(gpu.endText(), QString("GPU 61°C"));
}

TEST(TimerWidget, States) {
    // The reading comes first, then what the widget must show for it. Remaining time is rounded
    // up, so 59.2 s reads 1:00, and hours appear from 3600 s on. With both flags false the ring is
    // full whatever the fraction says; with the second one set it keeps its 0.5.
    struct Case {
        TimerFeed::Reading reading;
        double ring;
        const char* time;
        const char* phase;
        const char* symbol;
        const char* help;
    };
    const Case cases[] = {
        {{false, false, 1, 300, TimerFeed::Mode::Timer}, 1, "5:00", "Timer", "play.fill", "Start"},
        {{true, false, 0.4, 600, TimerFeed::Mode::Focus}, 0.4, "10:00", "Focus", "pause.fill", "Pause"},
        {{false, true, 0.5, 150, TimerFeed::Mode::Rest}, 0.5, "2:30", "Break", "play.fill", "Start"},
        {{true, false, 0.2, 59.2, TimerFeed::Mode::Timer}, 0.2, "1:00", "Timer", "pause.fill", "Pause"},
        {{true, false, 0.9, 3600, TimerFeed::Mode::Timer}, 0.9, "1:00:00", "Timer", "pause.fill", "Pause"},
        // Idle after a phase ran down: a full ring.
        {{false, false, 0, 0, TimerFeed::Mode::Timer}, 1, "0:00", "Timer", "play.fill", "Start"},
    };
    for (const Case& c : cases) {
        TimerWidget w(timer(c.reading));
        EXPECT_DOUBLE_EQ(w.ring()->progress(), c.ring) << c.time;
        EXPECT_EQ(w.timeText(), QString(c.time));
        EXPECT_EQ(w.phaseText(), QString(c.phase));
        EXPECT_EQ(w.toggleButton()->symbol(), QString(c.symbol));
        EXPECT_EQ(w.toggleButton()->toolTip(), QString(c.help));
        EXPECT_EQ(w.stopButton()->toolTip(), QString("Stop"));
    }
}

TEST(TimerWidget, StartRunsTheLastTotalInWholeMinutes) {
    // A store of its own keeps the totals set here out of Defaults::shared(). It is declared
    // before the countdown that uses it and so is destroyed after it.
    Defaults store(QString{});
    Countdown countdown(store);
    countdown.setTotal(30);
    countdown.setRemaining(30);
    TimerWidget w(countdownFeed(countdown));
    EXPECT_EQ(w.timeText(), QString("0:30"));
    w.toggleButton()->click();
    EXPECT_TRUE(countdown.running());
    // The 30 s total becomes a whole minute on starting, and the text follows at once.
    EXPECT_DOUBLE_EQ(countdown.total(), 60);
    EXPECT_EQ(w.timeText(), QString("1:00"));
    EXPECT_EQ(w.toggleButton()->symbol(), QString("pause.fill"));
    w.stopButton()->click();
    EXPECT_FALSE(countdown.running());
    // Stopping goes back to the new total of 60 s, not to the 30 s set at first, and fills the
    // ring again.
    EXPECT_EQ(w.timeText(), QString("1:00"));
    EXPECT_DOUBLE_EQ(w.ring()->progress(), 1);
}
