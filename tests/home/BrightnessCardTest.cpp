// The brightness card offscreen: its rows and notes with Display Controls off and on, the levels it
// reads when shown and where its sliders write, over a recording channel and a scripted screen.
#include "home/BrightnessCard.h"

#include "app/HomeCards.h"
#include "home/HomeCard.h"
#include "platform/base/SerialQueue.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"
#include "ui/IslandSlider.h"

#include <QLayout>
#include <QMutex>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// The worker behind the queue calls these overrides, so each takes the mutex. The tests fill and
// read the lists without it, which holds only while no task is running: fill them before the card
// is shown, and read them after settle().
struct Channel : Ddc::Channel {
    QMutex mutex;
    QList<Ddc::Monitor> monitors;
    QHash<QString, Ddc::Reading> readings;
    QList<std::pair<QString, int>> writes;
    int detections = 0;
    // The flag is ignored, so first and repeated searches count alike in detections.
    QList<Ddc::Monitor> detect(bool) override {
        QMutexLocker l(&mutex);
        ++detections;
        return monitors;
    }
    bool setVcp(const QString& c, quint8, quint16 v) override {
        QMutexLocker l(&mutex);
        writes.append({c, v});
        return true;
    }
    // A connector without an entry in readings gives nullopt, which is how a test plays a monitor
    // that does not answer.
    std::optional<Ddc::Reading> getVcp(const QString& c, quint8) override {
        QMutexLocker l(&mutex);
        const auto r = readings.constFind(c);
        return r == readings.cend() ? std::nullopt : std::optional(*r);
    }
};

struct BrightnessCardTest : ::testing::Test {
    ScopedManualClock clock;
    Channel channel;
    QThreadPool* queue = newSerialQueue();
    // Built from the channel and the queue, so it must be declared after both. Members are
    // destroyed in reverse order, so it also goes before the channel it writes to.
    Displays displays{channel, queue};
    // Read through the lambda in builtIn() at the moment the card asks, so a test can change it
    // between two showings. An empty value plays a screen whose level cannot be read.
    std::optional<double> screen = 0.7;
    QList<double> screenWrites;

    void SetUp() override { registerSettingDefaults(); }
    // A task still on the worker may use the channel, so the queue is drained before the members
    // are destroyed.
    void TearDown() override { queue->waitForDone(); }
    BrightnessCard::BuiltIn builtIn() {
        return {[this] { return screen; }, [this](double v) { screenWrites << v; }};
    }
    // The order matters: the worker's tasks must finish first, since only then are their answers
    // waiting for the main thread. A failed ASSERT here leaves this helper, not the calling test.
    void settle() {
        queue->waitForDone();
        ASSERT_TRUE(settleQueued());
    }
    // Presses and releases at one point without a move. The slider's position for the value is cut
    // to a whole pixel, so the value that comes back can be slightly off and callers compare with
    // a tolerance.
    static void drag(IslandSlider* slider, double to) {
        const QPoint at(int(slider->position(to)), slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    }
};

TEST_F(BrightnessCardTest, WithDisplayControlsOffOnlyThisMacAndWhereToTurnThemOn) {
    // A monitor is there to be found, so the zero detections below come from the setting and not
    // from an empty channel.
    channel.monitors = {{"DP-1", "Left"}};
    BrightnessCard card(displays, builtIn());
    card.resize(300, 200);
    card.show();
    settle();
    EXPECT_EQ(card.title(), QString("Brightness"));
    EXPECT_EQ(card.icon(), "sun.max.fill");
    EXPECT_FALSE(card.hasAction());
    EXPECT_EQ(card.rowTitles(), QStringList{"This Computer"});
    EXPECT_EQ(card.note(), QString::fromUtf8(BrightnessCard::kTurnOn));
    EXPECT_EQ(channel.detections, 0) << "monitors are not looked for while Display Controls are off";
    EXPECT_DOUBLE_EQ(card.slider(0)->value(), 0.7);
}

TEST_F(BrightnessCardTest, WithDisplayControlsOnARowPerMonitorAtItsLevel) {
    Defaults::shared().set("displays.ddc", true);
    // The empty model name leads to "Display 2": the number is the place in the list, not a count
    // of nameless monitors.
    channel.monitors = {{"DP-1", "DELL U2720Q"}, {"HDMI-A-1", ""}};
    // 30 of 100 gives the 0.3 below. HDMI-A-1 has no reading and falls back to 0.5.
    channel.readings = {{"DP-1", {30, 100}}};
    BrightnessCard card(displays, builtIn());
    card.resize(300, 260);
    card.show();
    settle();
    EXPECT_EQ(card.rowTitles(), (QStringList{"This Computer", "DELL U2720Q", "Display 2"}));
    EXPECT_TRUE(card.note().isEmpty());
    EXPECT_DOUBLE_EQ(card.slider(1)->value(), 0.3);
    EXPECT_DOUBLE_EQ(card.slider(2)->value(), 0.5) << "a monitor that does not answer starts in the middle";

    // The monitor rows appear only after the search, so the layout has to run again before a
    // slider's width and height can be used to aim the mouse.
    card.layout()->activate();
    QApplication::processEvents();
    drag(card.slider(2), 0.8);
    settle();
    // The manual clock stands still, so a further write to this monitor would be held back by the
    // throttle in Displays.
    ASSERT_EQ(channel.writes.size(), 1);
    EXPECT_EQ(channel.writes[0].first, "HDMI-A-1");
    EXPECT_NEAR(channel.writes[0].second, 80, 1);
    EXPECT_TRUE(screenWrites.isEmpty());

    drag(card.slider(0), 0.25);
    ASSERT_EQ(screenWrites.size(), 1);
    EXPECT_NEAR(screenWrites[0], 0.25, 0.02);
    EXPECT_EQ(channel.writes.size(), 1) << "the screen's slider does not reach the monitors";
}

TEST_F(BrightnessCardTest, NoMonitorSaysSoAndAnUnreadableScreenStartsInTheMiddle) {
    Defaults::shared().set("displays.ddc", true);
    screen = std::nullopt;
    BrightnessCard card(displays, builtIn());
    card.show();
    settle();
    EXPECT_EQ(card.rowTitles(), QStringList{"This Computer"});
    EXPECT_EQ(card.note(), QString::fromUtf8(BrightnessCard::kNoExternal));
    EXPECT_DOUBLE_EQ(card.slider(0)->value(), 0.5);
}

TEST_F(BrightnessCardTest, ShowingAgainLooksAgain) {
    Defaults::shared().set("displays.ddc", true);
    BrightnessCard card(displays, builtIn());
    card.show();
    settle();
    EXPECT_EQ(card.note(), QString::fromUtf8(BrightnessCard::kNoExternal));
    channel.monitors = {{"DP-1", "Left"}};
    screen = 0.2;
    // Calling show() on a visible widget sends no new show event, so the card has to be hidden
    // first.
    card.hide();
    card.show();
    settle();
    EXPECT_EQ(card.rowTitles(), (QStringList{"This Computer", "Left"}));
    EXPECT_DOUBLE_EQ(card.slider(0)->value(), 0.2);
    // One search for each showing, none in between.
    EXPECT_EQ(channel.detections, 2);
}

TEST_F(BrightnessCardTest, TheHomeGridMakesIt) {
    registerHomeCards();
    // Made without a parent, so the test owns the card and has to delete it.
    std::unique_ptr<QWidget> card(HomeCard::make("brightness", nullptr));
    EXPECT_NE(dynamic_cast<BrightnessCard*>(card.get()), nullptr);
}

} // namespace
