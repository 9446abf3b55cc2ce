// The Timer pane's live rows: the status line, the quick starts and the statistics over the shared
// countdown, the focus-sound row over a player on a private sound server (and on none), and the
// mascot's choices, rendered.
#include "settings/TimerRows.h"

#include "app/SettingsRegistrations.h"
#include "app/TimerRowRegistrations.h"
#include "media/FocusSounds.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/DynamicRows.h"
#include "settings/MascotRow.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsData.h"
#include "settings/SimpleRow.h"
#include "support/PulseSession.h"
#include "timer/Countdown.h"
#include "ui/IslandButton.h"
#include "ui/IslandSlider.h"
#include "ui/TextBlock.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Countdown::shared() outlives every test, so the constructor stops it and sets total and
// remaining to 300 seconds, and the destructor stops it again; a timer left running would change
// what the next test reads. Both bodies run while the member time exists, so the countdown is
// reset under the manual clock. Tests then move that clock, call tick() and read the labels at
// once, so a row has to update within the call.
class TimerRowsTest : public ::testing::Test {
protected:
    TimerRowsTest() {
        registerTimerRows();
        Countdown::shared().stop();
        Countdown::shared().setTotal(300);
        Countdown::shared().setRemaining(300);
    }
    ~TimerRowsTest() override { Countdown::shared().stop(); }

    // Builds the row by its id through the registry, so the registration is tested along with the
    // row. There is no parent, so the caller owns the widget. An unknown id or another type
    // records a failure and returns null, hence the ASSERT_TRUE after each call.
    template <class T> std::unique_ptr<T> make(const char* id) {
        QWidget* w = DynamicRows::make(id, nullptr);
        EXPECT_NE(qobject_cast<T*>(w), nullptr) << id;
        return std::unique_ptr<T>(qobject_cast<T*>(w));
    }
    static QString value(SimpleRow* row) { return row->value()->text(); }

    // Time moves only through time.clock.advance(), so minutes pass without waiting.
    ScopedManualClock time;
};

// Draws the row at its size hint, but at least 560 px wide: a hint of 400 by 50 gives 560 by 50.
// With DrawChildren alone the window background is left out and the dark fill shows through. A PNG
// is written only when LUMBRA_SHOTS names a folder.
QImage picture(QWidget& w, const QString& name) {
    w.resize(w.sizeHint().expandedTo(QSize(560, 0)));
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 30, 32));
    w.render(&image, {}, {}, QWidget::DrawChildren);
    if (qEnvironmentVariableIsSet("LUMBRA_SHOTS"))
        image.save(qEnvironmentVariable("LUMBRA_SHOTS") + "/" + name + ".png");
    return image;
}

} // namespace

TEST_F(TimerRowsTest, StatusReadsTheTimeLeftOnlyWhileRunning) {
    auto status = make<TimerStatusRow>("timerStatus");
    ASSERT_TRUE(status);
    Countdown& t = Countdown::shared();
    EXPECT_EQ(value(status->row()), "No timer running");
    t.start(1);
    // start(1) is one minute, so 60 - 18 leaves 42 seconds.
    time.clock.advance(18);
    t.tick();
    EXPECT_EQ(value(status->row()), "0:42 left");
    t.toggle();
    EXPECT_EQ(value(status->row()), "No timer running") << "paused";
    // From an hour on the text gains an hours part; the static helper checks this without running
    // a countdown.
    EXPECT_EQ(TimerStatusRow::text(true, 3600), "1:00:00 left");
}

TEST_F(TimerRowsTest, QuickStartsReplaceWhateverRuns) {
    auto quick = make<TimerQuickStartRow>("timerQuickStart");
    ASSERT_TRUE(quick);
    QStringList labels;
    for (auto* b : quick->buttons()) labels << b->text();
    EXPECT_EQ(labels, QStringList({"1m", "5m", "10m", "25m"}));
    Countdown& t = Countdown::shared();
    // A pomodoro 100 seconds in differs from a fresh timer in mode, total and remaining, so each
    // of the three checks below would notice a value left behind.
    t.startPomodoro();
    time.clock.advance(100);
    t.tick();
    // Index 3 is the "25m" button in the list above: 25 * 60 = 1500 seconds.
    quick->buttons()[3]->click();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.mode(), Countdown::Mode::Timer);
    EXPECT_DOUBLE_EQ(t.total(), 1500);
    EXPECT_DOUBLE_EQ(t.remaining(), 1500);
}

TEST_F(TimerRowsTest, StatisticsCountTheLog) {
    Defaults::shared().remove("pomodoro.log");
    auto stats = make<PomodoroStatsRows>("pomodoroStats");
    ASSERT_TRUE(stats);
    // The registered row shows the shared log; a row shown no counts reads zeros.
    EXPECT_EQ(value(stats->today()), QString::number(Countdown::shared().sessionsToday()) + " sessions");
    EXPECT_EQ(value(stats->recorded()), QString::number(Countdown::shared().log().size()) + " sessions");
    PomodoroStatsRows zero;
    EXPECT_EQ(value(zero.today()), "0 sessions");
    EXPECT_EQ(value(zero.streak()), "0 days");
    EXPECT_EQ(value(zero.recorded()), "0 sessions");
    // A finished focus phase counts at once; the words stay plural.
    const qsizetype before = Countdown::shared().log().size();
    Countdown::shared().startPomodoro();
    // One second past 25 minutes, 1501 in all, so a single tick() finds the focus phase over.
    time.clock.advance(25 * 60 + 1);
    Countdown::shared().tick();
    EXPECT_EQ(value(stats->recorded()), QString::number(before + 1) + " sessions");
    EXPECT_EQ(value(stats->today()), QString::number(Countdown::shared().sessionsToday()) + " sessions");
    // Only a lower bound: the session just finished makes today count, and earlier days in the log
    // may add to it.
    EXPECT_GE(Countdown::shared().streak(), 1);
    EXPECT_EQ(value(stats->streak()), QString::number(Countdown::shared().streak()) + " days");
}

TEST(FocusSoundsRowWithoutServer, StartFailsAndTheButtonStaysPlay) {
    // The engine refers to this object and the row to the sounds, so they are declared in that
    // order and destroyed in reverse, the row first.
    PulseAudio never; // never started
    FocusSounds sounds(FocusEngine::pulse(never));
    std::unique_ptr<QWidget> w(makeFocusSoundsRow(sounds, nullptr));
    auto* row = qobject_cast<FocusSoundsRow*>(w.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->playButton()->text(), "Play");
    row->playButton()->click();
    // The click changes nothing the user can see: the button follows whether sound really plays,
    // not the click.
    EXPECT_FALSE(sounds.playing());
    EXPECT_EQ(row->playButton()->text(), "Play");
    EXPECT_EQ(row->playButton()->symbol(), "play.fill");
}

TEST(PeerFocusSoundsRow, PlayStopKindVolumeAndLimit) {
    PulseSession session;
    LUMBRA_REQUIRE_PULSE(session);
    PulseAudio pulse;
    pulse.start();
    // Being connected is not enough: playing needs an output, so this waits until the snapshot
    // also holds the default sink.
    ASSERT_TRUE(waitUntil([&] {
        const PulseSnapshot s = pulse.snapshot();
        return s.connected && s.sink(s.defaultSink);
    })) << "never connected";
    FocusSounds sounds(FocusEngine::pulse(pulse));
    std::unique_ptr<QWidget> w(makeFocusSoundsRow(sounds, nullptr));
    auto* row = qobject_cast<FocusSoundsRow*>(w.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kindPicker()->texts(), QStringList({"Rain", "Brown Noise", "Wind", "Waves"}));
    EXPECT_EQ(row->limitPicker()->texts(), QStringList({"No Limit", "15 min", "30 min", "1 hour"}));
    EXPECT_EQ(row->kindPicker()->currentText(), "Rain");
    EXPECT_EQ(row->limitPicker()->currentText(), "No Limit");

    // Index 1 is "15 min", which reaches the player as the number 15.
    row->limitPicker()->choose(1);
    EXPECT_EQ(sounds.limit(), 15);
    row->playButton()->click();
    ASSERT_TRUE(sounds.playing());
    EXPECT_EQ(row->playButton()->text(), "Stop");
    EXPECT_EQ(row->playButton()->symbol(), "stop.fill");
    // Another sound while one plays switches it; the button keeps reading "Stop".
    row->kindPicker()->choose(2);
    EXPECT_EQ(sounds.kind(), "Wind");
    EXPECT_TRUE(sounds.playing());
    EXPECT_EQ(row->playButton()->text(), "Stop");
    // Silent is still playing.
    row->volumeSlider()->setValue(0);
    // The signal is emitted by hand in place of a user's drag, and the volume is expected to
    // follow it.
    emit row->volumeSlider()->moved(0);
    EXPECT_DOUBLE_EQ(sounds.volume(), 0);
    EXPECT_EQ(row->playButton()->text(), "Stop");
    row->playButton()->click();
    EXPECT_FALSE(sounds.playing());
    EXPECT_EQ(row->playButton()->text(), "Play");
}

TEST(MascotRowTest, TwelveChoicesRingedOnTheExactMatch) {
    // A store of its own keeps the choices made here out of the shared settings.
    Defaults store{QString()};
    MascotRow row(nullptr, store);
    ASSERT_EQ(row.buttons().size(), 12);
    EXPECT_EQ(row.buttons()[0]->text(), "–");
    // The first button's label and its stored value differ: it shows a dash but writes "None".
    EXPECT_EQ(MascotRow::choices()[0].stored, "None");
    // Absent: the T-rex, ringed.
    EXPECT_EQ(row.currentText()->text(), "🦖");
    EXPECT_EQ(row.buttons()[8]->text(), "🦖");
    // Collects every ringed index, so comparing with a list of one also proves that no other
    // button is ringed.
    const auto ringed = [&] {
        QList<int> out;
        for (int i = 0; i < 12; ++i)
            if (row.ringed(i)) out << i;
        return out;
    };
    EXPECT_EQ(ringed(), QList<int>{8});
    picture(row, "mascot-row");
    row.buttons()[0]->click();
    EXPECT_EQ(store.string("timer.mascot"), "None");
    EXPECT_EQ(row.currentText()->text(), "None");
    EXPECT_EQ(ringed(), QList<int>{0});
    row.buttons()[3]->click();
    EXPECT_EQ(store.string("timer.mascot"), "🦊");
    EXPECT_EQ(ringed(), QList<int>{3});
    // A value written elsewhere is shown, and no button is ringed.
    store.set("timer.mascot", "🐉");
    EXPECT_EQ(row.currentText()->text(), "🐉");
    EXPECT_TRUE(ringed().isEmpty());
    const QImage image = picture(row, "mascot-row-other");
    EXPECT_FALSE(image.isNull());
}

// Twelve 32 px choices 8 apart need 472 px on one line: narrower rows wrap them, none is cut.
TEST(MascotRowTest, TheChoicesWrapToTheRowsWidth) {
    Defaults store{QString()};
    struct Case {
        int width;
        int lines;
    };
    // n choices need 32n + 8(n - 1) px. At 520 all twelve fit; at 441 at most eleven do (432 px),
    // which makes two lines; at 200 at most five do (192 px), which makes three.
    for (const Case c : {Case{520, 1}, Case{441, 2}, Case{200, 3}}) {
        MascotRow row(nullptr, store);
        ASSERT_GT(row.heightForWidth(c.width), 0);
        row.resize(c.width, row.heightForWidth(c.width));
        row.show();
        // Lets the pending layout run before the button positions are read.
        QCoreApplication::processEvents();
        // Buttons on one line share a top edge, so the number of different tops is the number of
        // lines.
        QSet<int> tops;
        for (StyledButton* b : row.buttons()) {
            const QRect inRow(b->mapTo(&row, QPoint(0, 0)), b->size());
            EXPECT_TRUE(row.rect().contains(inRow)) << c.width;
            tops.insert(inRow.top());
        }
        EXPECT_EQ(tops.size(), c.lines) << c.width;
    }
}

TEST(TimerPaneRegistrations, EveryLiveRowAndAddAnAppHaveTheirMakers) {
    registerSettingsWindow();
    for (const char* id : {"timerStatus", "timerQuickStart", "pomodoroStats", "focusSounds", "mascot"}) {
        EXPECT_TRUE(DynamicRows::contains(id)) << id;
        // An id can be registered and its maker still return nothing, so each row is built as well
        // as looked up.
        std::unique_ptr<QWidget> row(DynamicRows::make(id, nullptr));
        EXPECT_NE(row, nullptr) << id;
    }
    EXPECT_TRUE(SettingsActions::contains("Add an App"));
}
