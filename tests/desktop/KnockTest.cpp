// The knock detector: the threshold rule, the sample step on synthetic motion, the input check, the
// Control-key source fed through the key listener, the counting window on virtual time, and which
// source each setting runs.
#include "desktop/Knock.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/system/MotionSensor.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/KeyMonitor.h"
#include "support/OffMain.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KnockThreshold, SensitivityMapsOntoTheJoltAKnockMustExceed) {
    struct Case {
        double sensitivity;
        double threshold;
    };
    const Case cases[] = {{0.7, 0.12}, {1, 0.03}, {0, 0.33}, {1.5, 0.03}, {-2, 0.33}, {0.5, 0.18}, {NAN, 0.12}};
    for (const Case& c : cases) EXPECT_NEAR(Knock::thresholdFor(c.sensitivity), c.threshold, 1e-9) << c.sensitivity;
    const Defaults none(QString{});
    EXPECT_DOUBLE_EQ(Knock(none).threshold(), 0.11) << "before the first sync";
}

TEST(KnockThreshold, SyncSetsItFromTheSettingOrItsDefault) {
    Defaults d(QString{});
    Knock k(d);
    k.sync();
    EXPECT_NEAR(k.threshold(), 0.12, 1e-9) << "no stored sensitivity reads as 0.7";
    d.set("knock.sensitivity", 1.0);
    k.sync();
    EXPECT_NEAR(k.threshold(), 0.03, 1e-9);
}

// A second at 400 Hz at rest with noise on z, the second axis jumping at samples 100, 101 and 220.
TEST(KnockDetect, TheRestingSeriesHoldsExactlyTwoKnocks) {
    for (int run = 0; run < 20; ++run) {
        const Defaults none(QString{});
        Knock k(none);
        QList<int> knocks;
        for (int i = 0; i < 400; ++i) {
            const double y = (i == 100 || i == 101 || i == 220) ? 0.39 : -0.01;
            const double z = -1 + QRandomGenerator::global()->bounded(0.008) - 0.004;
            if (k.detect(0.01, y, z, i / 400.0, 0.12)) knocks << i;
        }
        EXPECT_EQ(knocks, QList<int>({100, 220})) << "sample 101 falls inside the gap after 100";
    }
}

TEST(KnockDetect, TheFirstSampleOnlySeedsGravity) {
    const Defaults none(QString{});
    Knock k(none);
    EXPECT_FALSE(k.detect(5, 5, 5, 1.0, 0.01));
    EXPECT_FALSE(k.detect(5, 5, 5, 2.0, 0.01)) << "measured against the seed, the same reading is no jolt";
    EXPECT_TRUE(k.detect(5, 6, 5, 3.0, 0.01));
}

// After a seed of (0, 0, −1) at rest, jolts on the second axis at the given times.
TEST(KnockDetect, EdgesOfTheThresholdAndTheGap) {
    struct Jolt {
        double at;
        double dy;
        bool knock;
    };
    struct Case {
        const char* name;
        double threshold;
        QList<Jolt> jolts;
    };
    ASSERT_EQ(0.37 - 0.25, 0.12) << "the gap below is exactly the refractory time";
    const Case cases[] = {
        {"a jolt equal to the threshold is none", 0.5, {{1.0, 0.5, false}}},
        {"a jolt just above it is one", 0.5, {{1.0, 0.5000001, true}}},
        {"0.12 s after the start is none", 0.25, {{0.12, 1, false}}},
        {"0.12 s after the last knock is none", 0.25, {{0.25, 1, true}, {0.37, 1, false}}},
        {"a refused jolt still moves the last one", 0.25, {{0.25, 1, true}, {0.3, 1, false}, {0.4, 1, false}}},
        {"0.3 s after a knock is a knock", 0.25, {{0.25, 1, true}, {0.55, 1, true}}},
        {"below the threshold the gap stays where it was", 0.25, {{0.25, 1, true}, {0.3, 0.1, false}, {0.38, 1, true}}},
    };
    for (const Case& c : cases) {
        const Defaults none(QString{});
        Knock k(none);
        k.detect(0, 0, -1, 0.01, c.threshold);
        for (const Jolt& j : c.jolts) {
            // Gravity after a jolt is almost where it was; back at rest between jolts.
            EXPECT_EQ(k.detect(0, j.dy, -1, j.at, c.threshold), j.knock) << c.name << " at " << j.at;
            k.detect(0, 0, -1, j.at + 0.001, c.threshold);
        }
    }
}

TEST(KnockDetect, TheMeterShowsTheLargestJoltOfEachTenthOfASecond) {
    const Defaults none(QString{});
    Knock k(none);
    QList<double> shown;
    QObject::connect(&k, &Knock::meterChanged, [&shown](double m) { shown << m; });
    k.detect(0, 0, -1, 0.0, 1);
    k.detect(0, 0.2, -1, 0.05, 1);
    k.detect(0, 0, -1, 0.08, 1);
    EXPECT_TRUE(shown.isEmpty()) << "within the first tenth";
    k.detect(0, 0, -1, 0.11, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NEAR(shown[0], 0.2, 1e-9);
    k.detect(0, 0, -1, 0.25, 1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_LT(shown[1], 0.01) << "the peak starts again after each showing";
    EXPECT_DOUBLE_EQ(k.meter(), shown[1]);
}

struct KnockCounting : ::testing::Test {
    ScopedManualClock time;
    Defaults d{QString{}};
    QStringList ran;
    void SetUp() override {
        for (const char* name : {"Play/Pause", "Lock Screen", "Screenshot"})
            Knock::setAction(name, [this, name] { ran << name; });
    }
    double t() const { return Knock::now(); }
    // One accepted knock on the sensor path: a jolt at the clock's now after a moment at rest.
    static void knock(Knock& k) {
        k.sample(0, 0, -1, Knock::now() - 0.01);
        k.sample(0, 1, -1, Knock::now());
        k.sample(0, 0, -1, Knock::now() + 0.001);
    }
};

TEST_F(KnockCounting, KnocksSoonAfterAKeyOrAClickDoNotCount) {
    struct Case {
        const char* name;
        std::function<void(Knock&)> input;
    };
    const Case cases[] = {{"a key", [](Knock& k) { k.keyDown(); }},
                          {"a left click", [](Knock& k) { k.leftPressed(); }}};
    for (const Case& c : cases) {
        Knock k(d);
        k.sample(0, 0, -1, t());
        time.clock.advance(1);
        c.input(k);
        time.clock.advance(0.2);
        knock(k);
        EXPECT_EQ(k.detected(), 0) << c.name << ": 0.2 s after it";
        time.clock.advance(0.1);
        knock(k);
        EXPECT_EQ(k.detected(), 0) << c.name << ": the refused knock moved the last jolt";
        time.clock.advance(0.2);
        knock(k);
        EXPECT_EQ(k.detected(), 1) << c.name << ": 0.5 s after it";
    }
}

TEST_F(KnockCounting, TheWindowRunsTheActionForTheCountCappedAtThree) {
    d.set("knock.single", "Play/Pause");
    d.set("knock.double", "Lock Screen");
    d.set("knock.triple", "Screenshot");
    const QString expected[] = {"Play/Pause", "Lock Screen", "Screenshot", "Screenshot", "Screenshot"};
    for (int n = 1; n <= 5; ++n) {
        ran.clear();
        Knock k(d);
        k.sample(0, 0, -1, t());
        for (int i = 0; i < n; ++i) {
            time.clock.advance(0.4);
            knock(k);
        }
        EXPECT_EQ(k.detected(), n);
        time.clock.advance(0.44);
        EXPECT_TRUE(ran.isEmpty()) << n << ": the window is measured from the last knock";
        time.clock.advance(0.02);
        EXPECT_EQ(ran, QStringList{expected[n - 1]}) << n << " knocks";
        time.clock.advance(2);
        EXPECT_EQ(ran.size(), 1) << "one action per window";
    }
}

TEST_F(KnockCounting, ActionsDefaultPerCountAndUnknownNamesDoNothing) {
    EXPECT_EQ(Knock::action(1, d), "Open Notch");
    EXPECT_EQ(Knock::action(2, d), "Lock Screen");
    EXPECT_EQ(Knock::action(3, d), "Nothing");
    d.set("knock.triple", "Play/Pause");
    EXPECT_EQ(Knock::action(3, d), "Play/Pause");
    Knock::run("Nothing");
    Knock::run("play/pause");
    EXPECT_TRUE(ran.isEmpty()) << "names are exact";
    Knock::run("Play/Pause");
    EXPECT_EQ(ran, QStringList{"Play/Pause"});
}

TEST_F(KnockCounting, OpenNotchOpensTheClosedIslandAndClosesTheOpenOne) {
    NotchModel& m = NotchModel::shared();
    m.close();
    Knock::run("Open Notch");
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), m.defaultTab());
    Knock::run("Open Notch");
    EXPECT_FALSE(m.isOpen());
}

// Control taps as the key listener derives them from raw key events.
TEST_F(KnockCounting, ControlAloneAndQuickIsOneKnock) {
    enum Op { Press, Release, Wait };
    struct Step {
        Op op;
        double value; // a key code, or seconds
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        int knocks;
    };
    constexpr int ctrl = 37, ctrlR = 105, shift = 50, c = 54;
    const Case cases[] = {
        {"alone under 0.3 s", {{Press, ctrl}, {Wait, 0.1}, {Release, ctrl}}, 1},
        {"alone just under 0.3 s", {{Press, ctrl}, {Wait, 0.29}, {Release, ctrl}}, 1},
        {"held 0.3 s", {{Press, ctrl}, {Wait, 0.3}, {Release, ctrl}}, 0},
        {"held with auto-repeat", {{Press, ctrl}, {Wait, 0.2}, {Press, ctrl}, {Wait, 0.2}, {Release, ctrl}}, 0},
        {"⌃C", {{Press, ctrl}, {Press, c}, {Release, c}, {Release, ctrl}}, 0},
        {"with Shift", {{Press, ctrl}, {Press, shift}, {Release, shift}, {Release, ctrl}}, 0},
        {"Shift first", {{Press, shift}, {Press, ctrl}, {Release, ctrl}, {Release, shift}}, 0},
        {"Shift let go first", {{Press, shift}, {Press, ctrl}, {Release, shift}, {Release, ctrl}}, 0},
        {"both Controls", {{Press, ctrl}, {Press, ctrlR}, {Release, ctrlR}, {Release, ctrl}}, 1},
        {"two taps", {{Press, ctrl}, {Release, ctrl}, {Wait, 0.1}, {Press, ctrl}, {Release, ctrl}}, 2},
        {"a key typed before", {{Press, c}, {Release, c}, {Press, ctrl}, {Release, ctrl}}, 1},
    };
    std::array<quint32, 256> keysyms{};
    keysyms[ctrl] = 0xffe3;
    keysyms[ctrlR] = 0xffe4;
    keysyms[shift] = 0xffe1;
    keysyms[c] = 'c';
    for (const Case& cs : cases) {
        KeyMonitor keys;
        keys.setKeysyms(keysyms);
        Knock k(d);
        QObject::connect(&keys, &KeyMonitor::pressed, &k, [&k] { k.keyDown(); });
        QObject::connect(&keys, &KeyMonitor::modifiersChanged, &k,
                         [&k](quint32 f, quint32 ms) { k.modifiersChanged(f, ms); });
        for (const Step& s : cs.steps) {
            if (s.op == Press) keys.press(quint8(s.value));
            if (s.op == Release) keys.release(quint8(s.value));
            ASSERT_TRUE(settleQueued());
            if (s.op == Wait) time.clock.advance(s.value);
        }
        EXPECT_EQ(k.detected(), cs.knocks) << cs.name;
    }
}

// With the server's times of the key events, a tap is measured as it was typed: a release the
// main thread sees late still makes a tap, and a hold of 0.3 s by the server's clock does not.
TEST_F(KnockCounting, TheServersTimesMeasureTheTap) {
    const struct {
        const char* name;
        quint32 down, up;
        double lateSeconds; // how long after the press the release is handled
        int knocks;
    } cases[] = {
        {"a quick tap handled late", 1000, 1100, 0.8, 1},
        {"held 0.3 s, handled at once", 5000, 5300, 0, 0},
        {"held 0.299 s", 9000, 9299, 0, 1},
        {"across the server clock's wrap", 0xFFFFFFF0u, 40, 0, 1},
    };
    std::array<quint32, 256> keysyms{};
    keysyms[37] = 0xffe3;
    for (const auto& c : cases) {
        KeyMonitor keys;
        keys.setKeysyms(keysyms);
        Knock k(d);
        QObject::connect(&keys, &KeyMonitor::modifiersChanged, &k,
                         [&k](quint32 f, quint32 ms) { k.modifiersChanged(f, ms); });
        keys.press(37, c.down);
        ASSERT_TRUE(settleQueued());
        time.clock.advance(c.lateSeconds);
        keys.release(37, c.up);
        ASSERT_TRUE(settleQueued());
        EXPECT_EQ(k.detected(), c.knocks) << c.name;
    }
}

TEST(KnockModifiers, TheListenerSaysWhenTheHeldModifiersChange) {
    KeyMonitor keys;
    std::array<quint32, 256> keysyms{};
    keysyms[37] = 0xffe3;
    keysyms[105] = 0xffe4;
    keysyms[64] = 0xffe9; // Alt_L
    keysyms[38] = 'a';
    keys.setKeysyms(keysyms);
    QList<quint32> seen;
    QObject::connect(&keys, &KeyMonitor::modifiersChanged, [&seen](quint32 f, quint32) { seen << f; });
    for (quint8 k : {37, 37, 105, 64, 38}) keys.press(k);
    for (quint8 k : {38, 105, 37, 64}) keys.release(k);
    ASSERT_TRUE(settleQueued());
    using namespace KeyCodes;
    EXPECT_EQ(seen, QList<quint32>({Control, Control | Option, Option, 0}));
}

struct KnockSync : ::testing::Test {
    Defaults d{QString{}};
    bool accessible = true;
    bool haveSensor = true;
    int sensorsMade = 0;
    int noSensorShown = 0;
    std::shared_ptr<KeyMonitor> keys = std::make_shared<KeyMonitor>();

    Knock::Parts parts() {
        Knock::Parts p;
        p.accessible = [this] { return accessible; };
        p.sensor = [this]() -> std::unique_ptr<MotionSensor> {
            if (!haveSensor) return nullptr;
            ++sensorsMade;
            return std::make_unique<MotionSensor>(QStringLiteral("/nonexistent"));
        };
        p.keys = [this] { return keys; };
        p.noSensor = [this] { ++noSensorShown; };
        return p;
    }
};

TEST_F(KnockSync, EachSettingRunsItsSource) {
    using S = Knock::Source;
    struct Case {
        std::optional<bool> enabled;
        std::optional<QString> source;
        bool accessible;
        bool sensor;
        S runs;
        int noSensorShown;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true, S::None, 0},
        {false, QString("Modifier Key"), true, true, S::None, 0},
        {true, std::nullopt, true, true, S::Sensor, 0},
        {true, QString("Chassis"), true, true, S::Sensor, 0},
        {true, QString("Trackpad"), true, true, S::Sensor, 0},
        {true, QString("something else"), true, true, S::Sensor, 0},
        {true, QString("Chassis"), true, false, S::None, 1},
        {true, QString("Modifier Key"), true, false, S::Modifier, 0},
        {true, QString("Modifier Key"), false, true, S::None, 0},
    };
    for (const Case& c : cases) {
        d.clearAllBut({});
        if (c.enabled) d.set("knock.enabled", *c.enabled);
        if (c.source) d.set("knock.source", *c.source);
        accessible = c.accessible;
        haveSensor = c.sensor;
        noSensorShown = 0;
        Knock k(d, parts());
        k.sync();
        EXPECT_EQ(k.source(), c.runs) << c.source.value_or("none").toStdString() << " enabled "
                                      << c.enabled.value_or(false);
        EXPECT_EQ(noSensorShown, c.noSensorShown);
    }
}

TEST_F(KnockSync, SwitchingMovesBetweenSourcesAndARunningOneStays) {
    d.set("knock.enabled", true);
    Knock k(d, parts());
    k.sync();
    k.sync();
    EXPECT_EQ(k.source(), Knock::Source::Sensor);
    EXPECT_EQ(sensorsMade, 1) << "a running sensor is left running";

    d.set("knock.source", "Modifier Key");
    k.sync();
    EXPECT_EQ(k.source(), Knock::Source::Modifier);
    std::array<quint32, 256> keysyms{};
    keysyms[37] = 0xffe3;
    keys->setKeysyms(keysyms);
    keys->press(37);
    keys->release(37);
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(k.detected(), 1) << "the Control source listens to the shared key listener";

    d.set("knock.enabled", false);
    k.sync();
    EXPECT_EQ(k.source(), Knock::Source::None);
    keys->press(37);
    keys->release(37);
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(k.detected(), 1) << "stopped, taps count no more";

    d.set("knock.enabled", true);
    d.set("knock.source", "Chassis");
    haveSensor = false;
    k.sync();
    k.sync();
    EXPECT_EQ(noSensorShown, 2) << "with no sensor each sync looks again and says so again";
}

TEST_F(KnockSync, ASensorStartsAgainWithoutItsOldGravity) {
    d.set("knock.enabled", true);
    Knock k(d, parts());
    k.sync();
    k.sample(0, 0, -1, 10);
    d.set("knock.enabled", false);
    k.sync();
    d.set("knock.enabled", true);
    k.sync();
    EXPECT_FALSE(k.detect(0, 5, -1, 20, 0.1)) << "the first sample after a start only seeds";
}

} // namespace

namespace {

TEST(KnockNoSensor, TheIslandSaysToUseTheModifierKeyInOrange) {
    ScopedManualClock time;
    NotchModel::shared().setHUD(std::nullopt);
    Knock::systemParts().noSensor();
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text, "No motion sensor here — use Modifier Key in Settings › Knock");
    EXPECT_EQ(hud->icon, "hand.tap.fill");
    EXPECT_EQ(hud->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_FALSE(hud->level);
    EXPECT_FALSE(hud->action);
    time.clock.advance(3.9);
    EXPECT_TRUE(NotchModel::shared().hud());
    time.clock.advance(0.2);
    EXPECT_FALSE(NotchModel::shared().hud()) << "for four seconds";
}

} // namespace

namespace {

// Samples come stamped on the sensor's steady clock; each is placed that long before now.
TEST(KnockSensorGroups, EachSampleKeepsItsOwnTime) {
    ScopedManualClock time;
    const Defaults none(QString{});
    Knock k(none);
    const auto ago = [](double seconds) { return MotionSensor::steadyNowNs() - qint64(seconds * 1e9); };
    k.keyDown();
    time.clock.advance(1);
    k.samples({{0, 0, -1, ago(0.9)}, {0, 1, -1, ago(0.8)}, {0, 0, -1, ago(0.79)}});
    EXPECT_EQ(k.detected(), 0) << "the jolt came 0.2 s after the key, though it arrives later";
    k.samples({{0, 0, -1, ago(0.5)}, {0, 1, -1, ago(0.4)}});
    EXPECT_EQ(k.detected(), 1) << "0.6 s after the key";
}

} // namespace
