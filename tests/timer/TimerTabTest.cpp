// The timer tab offscreen: the ring's texts, the main button's rule, the presets, the stopwatch
// row and the week's bars, all driven through a countdown of the test's own.
#include "timer/TimerTab.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/RecordingSounds.h"
#include "timer/Countdown.h"
#include "ui/IslandButton.h"
#include "ui/TextLine.h"

#include <QImage>
#include <QLayout>
#include <gtest/gtest.h>

namespace {

// The shared store with nothing but the settings table's defaults, before the countdown reads it.
struct FreshSettings {
    FreshSettings() {
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
    }
};

class TimerTabTest : public ::testing::Test {
protected:
    ~TimerTabTest() override {
        Defaults::shared().clearAllBut({});
        NotchModel::shared().setHUD(std::nullopt);
    }
    void tickAfter(double seconds) {
        time.clock.advance(seconds);
        t.tick();
    }
    QStringList labels(const QList<IslandButton*>& buttons) const {
        QStringList out;
        for (auto* b : buttons) out << b->text();
        return out;
    }

    FreshSettings fresh;
    ScopedManualClock time;
    RecordingSounds sounds;
    Countdown t{Defaults::shared()};
    TimerTab tab{t};
};

using M = Countdown::Mode;

// The tab at the panel's size on the island's black, saved when LUMBRA_SHOTS names a folder.
void picture(QWidget& w, const QString& name) {
    w.resize(860, 220);
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    w.render(&image, {}, {}, QWidget::DrawChildren);
    if (qEnvironmentVariableIsSet("LUMBRA_SHOTS"))
        image.save(qEnvironmentVariable("LUMBRA_SHOTS") + "/" + name + ".png");
}

} // namespace

TEST_F(TimerTabTest, AFreshCountdownReadsFiveMinutesReadyToStart) {
    EXPECT_EQ(tab.time()->text(), "5:00");
    EXPECT_EQ(tab.phase()->text(), "Timer");
    EXPECT_DOUBLE_EQ(tab.ringTarget(), 1);
    EXPECT_EQ(tab.mainButton()->text(), "Start");
    EXPECT_EQ(labels(tab.presetButtons()), QStringList({"1m", "5m", "10m", "15m", "25m", "45m", "60m"}));
    EXPECT_EQ(labels({tab.mainButton(), tab.addMinuteButton(), tab.resetButton(), tab.pomodoroButton()}),
              QStringList({"Start", "+1 min", "Reset", "Pomodoro"}));
    tab.mainButton()->click();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.mode(), M::Timer);
    EXPECT_DOUBLE_EQ(t.total(), 300);
    EXPECT_EQ(tab.mainButton()->text(), "Pause");
    tickAfter(90);
    EXPECT_EQ(tab.time()->text(), "3:30");
    EXPECT_DOUBLE_EQ(tab.ringTarget(), 0.7);
    // A pause reads "Start" and resumes from the paused time.
    tab.mainButton()->click();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(tab.mainButton()->text(), "Start");
    time.clock.advance(500);
    tab.mainButton()->click();
    tickAfter(10);
    EXPECT_DOUBLE_EQ(t.remaining(), 200);
}

TEST(TimerTabRule, TheMainButtonTogglesOrStartsAFreshTimer) {
    struct Case {
        const char* what;
        bool running;
        double remaining, total;
        bool plain, toggles;
    } cases[] = {
        {"running", true, 100, 300, true, true},
        {"paused", false, 100, 300, true, true},
        {"a waiting break", false, 300, 300, false, true},
        {"a ready plain timer starts afresh", false, 300, 300, true, false},
        {"nothing left starts afresh", false, 0, 300, false, false},
        {"running at zero starts afresh", true, 0, 300, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerTab::mainButtonToggles(c.running, c.remaining, c.total, c.plain), c.toggles) << c.what;
}

TEST_F(TimerTabTest, ControlsCallTheCountdown) {
    tab.presetButtons()[4]->click();
    EXPECT_DOUBLE_EQ(t.total(), 1500);
    EXPECT_TRUE(t.running());
    tab.addMinuteButton()->click();
    EXPECT_DOUBLE_EQ(t.total(), 1560);
    tab.pomodoroButton()->click();
    EXPECT_EQ(t.mode(), M::Focus);
    EXPECT_EQ(tab.phase()->text(), "Focus");
    tab.resetButton()->click();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.mode(), M::Timer);
    // A ready timer of 25 minutes 30 starts afresh as 25 whole minutes.
    t.setTotal(1530);
    t.setRemaining(1530);
    tab.mainButton()->click();
    EXPECT_DOUBLE_EQ(t.total(), 1500);
}

TEST_F(TimerTabTest, AFinishedFocusPhaseWaitsAsAGreenBreakWithTheMascot) {
    EXPECT_TRUE(tab.mascot()->isHidden()) << "never in a plain timer";
    t.startPomodoro();
    EXPECT_FALSE(tab.mascot()->isHidden());
    EXPECT_EQ(tab.mascot()->text(), "🦖");
    tickAfter(1500.5);
    EXPECT_EQ(tab.phase()->text(), "Break");
    EXPECT_EQ(tab.time()->text(), "5:00");
    EXPECT_DOUBLE_EQ(tab.ringTarget(), 1);
    EXPECT_FALSE(tab.mascot()->isHidden());
    EXPECT_EQ(tab.mainButton()->text(), "Start");
    picture(tab, "timer-tab-break");
    tab.mainButton()->click();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.mode(), M::Rest);
    // "None" hides the figure in every phase.
    Defaults::shared().set("timer.mascot", "None");
    EXPECT_TRUE(tab.mascot()->isHidden());
    Defaults::shared().set("timer.mascot", "🦊");
    EXPECT_EQ(tab.mascot()->text(), "🦊");
    EXPECT_FALSE(tab.mascot()->isHidden());
}

TEST_F(TimerTabTest, PomodoroOnlyHidesThePresets) {
    EXPECT_FALSE(tab.presetRow()->isHidden());
    tab.resize(640, 220);
    tab.show();
    const int stopwatchWith = tab.stopwatchTime()->mapTo(&tab, QPoint()).y();
    Defaults::shared().set("timer.pomodoroOnly", true);
    EXPECT_TRUE(tab.presetRow()->isHidden());
    tab.layout()->activate();
    EXPECT_LT(tab.stopwatchTime()->mapTo(&tab, QPoint()).y(), stopwatchWith) << "the rows below move up";
}

TEST_F(TimerTabTest, TheStopwatchRow) {
    EXPECT_EQ(TimerTab::stopwatchText(3725.9), "1:02:05.9");
    EXPECT_EQ(TimerTab::stopwatchText(65.37), "1:05.3");
    EXPECT_EQ(TimerTab::stopwatchText(0), "0:00.0");
    EXPECT_EQ(tab.stopwatchTime()->text(), "0:00.0");
    EXPECT_EQ(tab.stopwatchButton()->text(), "Start");

    tab.show();
    tab.stopwatchButton()->click();
    EXPECT_EQ(tab.stopwatchButton()->text(), "Stop");
    EXPECT_TRUE(tab.stopwatchRedrawing());
    // Nobody sees a hidden tab: no redraws.
    tab.hide();
    EXPECT_FALSE(tab.stopwatchRedrawing());
    tab.show();
    EXPECT_TRUE(tab.stopwatchRedrawing());
    time.clock.advance(3725.9);
    tab.stopwatchButton()->click();
    EXPECT_EQ(tab.stopwatchTime()->text(), "1:02:05.9");
    EXPECT_FALSE(tab.stopwatchRedrawing()) << "a stopped stopwatch does not change";
    tab.stopwatchReset()->click();
    EXPECT_EQ(tab.stopwatchTime()->text(), "0:00.0");
    EXPECT_EQ(tab.stopwatchButton()->text(), "Start");
}

TEST_F(TimerTabTest, TheWeekBars) {
    const auto heights = [&] {
        QList<int> out;
        for (QWidget* bar : tab.bars()) out << bar->height();
        return out;
    };
    ASSERT_EQ(tab.bars().size(), 7);
    EXPECT_EQ(heights(), QList<int>({2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(tab.bars()[0]->width(), 14);
    EXPECT_EQ(tab.weekText()->text(), "0 today · 0-day streak");
    // Two focus phases today: today's bar is the tallest.
    for (int i = 0; i < 2; ++i) {
        t.startPomodoro();
        tickAfter(1500.5);
    }
    EXPECT_EQ(heights(), QList<int>({2, 2, 2, 2, 2, 2, 30}));
    EXPECT_EQ(tab.weekText()->text(), "2 today · 1-day streak");
}
