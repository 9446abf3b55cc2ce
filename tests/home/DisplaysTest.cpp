// The monitors' brightness rules: the packet, the level → value rule, the reply as a level, the
// per-monitor throttle with its trailing write, and following the brightness keys, over a channel
// that records what it is asked.
#include "home/Displays.h"

#include "platform/base/SerialQueue.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"

#include <QMutex>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <utility>

namespace {

// Logs searches, reads and writes in one list, so a test can check their order across monitors as
// well as their values. The overrides run on the queue's worker, hence the mutex around the log.
struct FakeChannel : Ddc::Channel {
    struct Call {
        QString what; // "detect", "redetect", "set", "get"
        QString connector;
        // Stays -1 for calls that carry no value, so they can be compared as whole entries.
        int value = -1;
        bool operator==(const Call&) const = default;
    };
    QList<Ddc::Monitor> monitors;
    QHash<QString, Ddc::Reading> readings;
    mutable QMutex mutex;
    QList<Call> calls;

    QList<Ddc::Monitor> detect(bool again) override {
        QMutexLocker lock(&mutex);
        calls.append({again ? "redetect" : "detect", {}, -1});
        return monitors;
    }
    bool setVcp(const QString& connector, quint8 code, quint16 value) override {
        QMutexLocker lock(&mutex);
        // Checked in the channel itself, so each test that reads or writes also proves that no
        // other code is used.
        EXPECT_EQ(code, 0x10);
        calls.append({"set", connector, value});
        return true;
    }
    std::optional<Ddc::Reading> getVcp(const QString& connector, quint8 code) override {
        QMutexLocker lock(&mutex);
        EXPECT_EQ(code, 0x10);
        calls.append({"get", connector, -1});
        const auto r = readings.constFind(connector);
        return r == readings.cend() ? std::nullopt : std::optional(*r);
    }
    // Hands over the log and leaves it empty, so each check sees only the calls made since the one
    // before.
    QList<Call> taken() {
        QMutexLocker lock(&mutex);
        return std::exchange(calls, {});
    }
    // Goes through taken(), so it also throws away the searches, reads and writes to other
    // connectors. To check two monitors over the same stretch of time, use taken() once and
    // compare the whole list.
    QList<int> writes(const QString& connector) {
        QList<int> values;
        for (const Call& c : taken())
            if (c.what == "set" && c.connector == connector) values << c.value;
        return values;
    }
};

// Bytes four and five are the value, high byte first, and the last is an XOR checksum. For 50:
// 0xB8 ^ 0x10 = 0xA8, then 0xA8 ^ 0x32 = 0x9A. A value of 0 changes nothing, which leaves 0xA8.
TEST(DisplaysRules, SetPackets) {
    using Bytes = std::array<quint8, 6>;
    EXPECT_EQ(Displays::setPacket(0x10, 50), (Bytes{0x84, 0x03, 0x10, 0x00, 0x32, 0x9A}));
    EXPECT_EQ(Displays::setPacket(0x10, 0), (Bytes{0x84, 0x03, 0x10, 0x00, 0x00, 0xA8}));
    // The high byte counts in the checksum: 0xB8 ^ 0x12 ^ 0x01 ^ 0x2C.
    EXPECT_EQ(Displays::setPacket(0x12, 300), (Bytes{0x84, 0x03, 0x12, 0x01, 0x2C, 0x87}));
}

// The level is held to 0 to 1, multiplied by 100 and rounded with halves going up: 0.125 gives
// 12.5 and so 13, 0.994 gives 99.4 and so 99. NaN needs its own answer, since comparisons with it
// are false and converting it to an integer is undefined.
TEST(DisplaysRules, LevelToValue) {
    const std::pair<double, int> cases[] = {{0.994, 99}, {0.125, 13}, {1.7, 100}, {-1, 0},          {0, 0},
                                            {0.005, 1},  {0.5, 50},   {1, 100},   {std::nan(""), 0}};
    for (const auto& [level, value] : cases) EXPECT_EQ(Displays::value(level), value) << level;
}

// The level is current over maximum. A reading of 1 with maximum 0 is therefore 1 / 1 = 1.0, and
// 150 of 100 would be 1.5 but is cut to 1.0.
TEST(DisplaysRules, ReadingToLevel) {
    struct Case {
        Ddc::Reading reading;
        double level;
    };
    const Case cases[] = {
        {{30, 100}, 0.3},  {{0, 0}, 0.0}, // a maximum of 0 counts as 1
        {{1, 0}, 1.0},                    // … and the level stays at most 1
        {{150, 100}, 1.0},                // a current above the maximum is held to 1
        {{75, 75}, 1.0},   {{0, 65535}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Displays::level(c.reading), c.level) << c.reading.current << "/" << c.reading.maximum;
}

// A model of nothing but spaces counts as missing. Named monitors take up a number too: HDMI-A-1
// is second in the list and becomes "Display 2", DP-2 is third and becomes "Display 3".
TEST(DisplaysRules, NamesFromTheModelElseNumbered) {
    const QList<Displays::External> list =
        Displays::externals({{"DP-1", "DELL U2720Q"}, {"HDMI-A-1", ""}, {"DP-2", "  "}, {"DP-3", "LG"}});
    const QList<Displays::External> expected{
        {"DP-1", "DELL U2720Q"}, {"HDMI-A-1", "Display 2"}, {"DP-2", "Display 3"}, {"DP-3", "LG"}};
    EXPECT_EQ(list, expected);
}

struct DisplaysTest : ::testing::Test {
    // Time moves only when a test advances it, so the 60 ms window can be checked to the
    // millisecond without sleeping.
    ScopedManualClock clock;
    FakeChannel channel;
    QThreadPool* queue = newSerialQueue();
    Displays displays{channel, queue};
    // setBrightness() takes the monitor itself, so tests can write to these two without any
    // search. follow() takes only a level and needs the list that a search leaves behind.
    Displays::External dp{"DP-1", "Left"};
    Displays::External hdmi{"HDMI-A-1", "Right"};

    void SetUp() override { registerSettingDefaults(); }
    void TearDown() override { queue->waitForDone(); }
    // Drains the worker first and the main thread second, because the worker's answers are handed
    // over only as its tasks run. One call covers one round trip. Work that an answer puts back on
    // the queue needs a second call.
    void settle() {
        queue->waitForDone();
        ASSERT_TRUE(settleQueued());
    }
    // Fills the list that follow() writes to, then empties the log so that a test sees only its
    // own calls. The callback is left empty because only the stored list matters here.
    void found() {
        channel.monitors = {{"DP-1", "Left"}, {"HDMI-A-1", "Right"}};
        displays.refresh(false, &displays, {});
        settle();
        channel.taken();
    }
};

// Follows one monitor through its window. After a write, newer values replace each other until 60
// ms have passed, then the last one goes out and starts the next window.
TEST_F(DisplaysTest, FirstWriteAtOnceThenOnePerWindowEndingAtTheLatest) {
    displays.setBrightness(dp, 0.2);
    settle();
    EXPECT_EQ(channel.writes("DP-1"), QList<int>{20}) << "the first write is not held";

    // A drag inside the window: only the newest value is kept, and sent when the window closes.
    clock.clock.advance(0.02);
    displays.setBrightness(dp, 0.3);
    clock.clock.advance(0.02);
    displays.setBrightness(dp, 0.45);
    settle();
    EXPECT_TRUE(channel.writes("DP-1").isEmpty()) << "never two writes within 60 ms";
    // 20 + 20 + 19 = 59 ms since the first write, one short of the window. The next step of 1 ms
    // reaches 60 and lets 0.45 out as 45, while 0.3 is never sent.
    clock.clock.advance(0.019);
    settle();
    EXPECT_TRUE(channel.writes("DP-1").isEmpty());
    clock.clock.advance(0.001);
    settle();
    EXPECT_EQ(channel.writes("DP-1"), QList<int>{45}) << "the drag ends at the slider's value";

    // The trailing write opened a window of its own.
    clock.clock.advance(0.03);
    // Only 30 ms after the trailing write, so this one is held too and leaves after 30 ms more.
    displays.setBrightness(dp, 0.5);
    settle();
    EXPECT_TRUE(channel.writes("DP-1").isEmpty());
    clock.clock.advance(0.03);
    settle();
    EXPECT_EQ(channel.writes("DP-1"), QList<int>{50});

    // After a quiet spell a write goes at once, and nothing held is sent again.
    clock.clock.advance(1);
    displays.setBrightness(dp, 0.8);
    settle();
    EXPECT_EQ(channel.writes("DP-1"), QList<int>{80});
    // Another full second, to show that no timer is left that would send 80 a second time.
    clock.clock.advance(1);
    settle();
    EXPECT_TRUE(channel.writes("DP-1").isEmpty());
}

// The second write comes 10 ms after the first. A window shared by both monitors would hold it
// back, but here both go out without the clock moving on.
TEST_F(DisplaysTest, EachMonitorHasItsOwnWindow) {
    displays.setBrightness(dp, 0.1);
    clock.clock.advance(0.01);
    displays.setBrightness(hdmi, 0.9);
    settle();
    const QList<FakeChannel::Call> calls = channel.taken();
    const QList<FakeChannel::Call> expected{{"set", "DP-1", 10}, {"set", "HDMI-A-1", 90}};
    EXPECT_EQ(calls, expected);
}

TEST_F(DisplaysTest, RefreshFindsReadsAndHandsBackOnTheMainThread) {
    channel.monitors = {{"DP-1", "DELL U2720Q"}, {"HDMI-A-1", ""}};
    channel.readings = {{"DP-1", {30, 100}}};
    QList<Displays::External> got;
    Displays::Levels levels;
    bool called = false;
    // The first argument asks for a fresh look, yet the first search is still logged as a plain
    // "detect": nothing has been found before that would have to be looked for again. The second
    // refresh below is the one that becomes "redetect".
    displays.refresh(true, &displays, [&](const QList<Displays::External>& e, const Displays::Levels& l) {
        // The callback touches locals of the test without a lock, which is sound only on the main
        // thread.
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        got = e;
        levels = l;
        called = true;
    });
    EXPECT_FALSE(called) << "the search runs on the worker";
    settle();
    ASSERT_TRUE(called);
    const QList<Displays::External> expected{{"DP-1", "DELL U2720Q"}, {"HDMI-A-1", "Display 2"}};
    EXPECT_EQ(got, expected);
    // last() keeps the list after the callback has gone. The levels come only through the
    // callback.
    EXPECT_EQ(displays.last(), expected);
    ASSERT_EQ(levels.size(), 1) << "a monitor that does not answer has no level";
    EXPECT_DOUBLE_EQ(levels.value("DP-1"), 0.3);
    const QList<FakeChannel::Call> calls{{"detect", {}, -1}, {"get", "DP-1", -1}, {"get", "HDMI-A-1", -1}};
    EXPECT_EQ(channel.taken(), calls) << "the first search finds without asking to look again";

    displays.refresh(true, &displays, {});
    settle();
    EXPECT_EQ(channel.taken().value(0).what, "redetect");
}

// The context object stands for a card deleted during a search. It dies before settle() lets the
// answer through, so the callback must not run, but the found list belongs to Displays and is
// stored all the same.
TEST_F(DisplaysTest, AnAnswerForAGoneContextIsDropped) {
    channel.monitors = {{"DP-1", "Left"}};
    bool called = false;
    {
        QObject context;
        displays.refresh(false, &context,
                         [&](const QList<Displays::External>&, const Displays::Levels&) { called = true; });
    }
    settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(displays.last().size(), 1) << "the list is still kept";
}

TEST_F(DisplaysTest, FollowNeedsBothSettings) {
    // With the list already known, follow() has nothing to search for, so the expected calls are
    // writes alone.
    found();
    Defaults& d = Defaults::shared();
    struct Case {
        bool ddc, keys, sent;
    };
    const Case cases[] = {{false, true, false}, {true, false, false}, {false, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        d.set("displays.ddc", c.ddc);
        d.set("displays.keysControlExternal", c.keys);
        // A full second puts each case outside any window, so an empty log means that the settings
        // blocked the write and not the throttle.
        clock.clock.advance(1);
        // As a float, 0.42 is slightly below 0.42 and gives about 41.999999, so rounding rather
        // than cutting is what makes it 42.
        displays.follow(0.42f);
        settle();
        const QList<FakeChannel::Call> calls = channel.taken();
        if (c.sent) {
            const QList<FakeChannel::Call> expected{{"set", "DP-1", 42}, {"set", "HDMI-A-1", 42}};
            EXPECT_EQ(calls, expected);
        } else {
            EXPECT_TRUE(calls.isEmpty()) << c.ddc << c.keys;
        }
    }
}

TEST_F(DisplaysTest, FollowFindsTheMonitorsOnFirstUseAndSharesTheThrottle) {
    Defaults::shared().set("displays.ddc", true); // the keys setting is on by default
    channel.monitors = {{"DP-1", "Left"}};
    // No list exists yet, so the level is kept while the search runs. The log shows the whole
    // path: detect, read the level, then write 60.
    displays.follow(0.6f);
    settle();
    settle(); // the write goes out once the search is back
    const QList<FakeChannel::Call> first{{"detect", {}, -1}, {"get", "DP-1", -1}, {"set", "DP-1", 60}};
    EXPECT_EQ(channel.taken(), first);

    // The card's slider and the keys write to the same monitor: one window for both.
    clock.clock.advance(0.01);
    displays.setBrightness(dp, 0.7);
    clock.clock.advance(0.01);
    displays.follow(0.65f);
    settle();
    EXPECT_TRUE(channel.writes("DP-1").isEmpty());
    // 10 + 10 + 40 = 60 ms since the write of 60. The window closes with the newest value, 65 from
    // the keys, and the slider's 70 is dropped.
    clock.clock.advance(0.04);
    settle();
    EXPECT_EQ(channel.writes("DP-1"), QList<int>{65});
}

// Levels that arrive during a search must neither start another search nor queue up one by one.
// Only the last of the three is written.
TEST_F(DisplaysTest, KeysPressedDuringTheFirstSearchWaitForIt) {
    Defaults::shared().set("displays.ddc", true);
    channel.monitors = {{"DP-1", "Left"}};
    QMutex gate;
    gate.lock();
    // The queue runs one task at a time, so a task waiting on this mutex keeps the search from
    // starting until all three calls have been made.
    queue->start([&gate] {
        gate.lock(); // the search stays behind this until released
        gate.unlock();
    });
    displays.follow(0.3f);
    displays.follow(0.4f);
    displays.follow(0.5f);
    // Must come before settle(), which waits for the worker and would otherwise never return.
    gate.unlock();
    settle();
    settle();
    const QList<FakeChannel::Call> calls{{"detect", {}, -1}, {"get", "DP-1", -1}, {"set", "DP-1", 50}};
    EXPECT_EQ(channel.taken(), calls) << "one search, then the newest level";
}

} // namespace
