#include "media/Bars.h"

#include "media/NowPlaying.h"
#include "support/IslandFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

struct FakeMeter : Bars::Meter {
    void retain() override { ++holders; }
    void release() override { --holders; }
    bool running() const override { return on; }
    double band(int i) const override { return bands[i]; }
    int holders = 0;
    bool on = true;
    double bands[5] = {1, 0, 0.5, 0, 0};
};

// A meter that tells of its readings; the test makes them.
class ReadingMeter : public QObject, public FakeMeter {
    Q_OBJECT
public:
    QMetaObject::Connection onRead(QObject* context, const std::function<void()>& read) override {
        return connect(this, &ReadingMeter::read, context, read);
    }
signals:
    void read();
};

class BarsTest : public IslandTest {
protected:
    BarsTest() { Bars::setMeter(&meter); }
    ~BarsTest() override { Bars::setMeter(nullptr); }

    // Real event-loop time, short: timers must or must not wake in it.
    static void spin(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    FakeMeter meter;
};

TEST_F(BarsTest, FaceFollowsTheSettingsAndPlayback) {
    struct Case {
        bool enabled, always, playing, reactive, reduce;
        Bars::Face face;
    };
    const Case cases[] = {
        {false, false, true, true, false, Bars::Face::Note},    {false, true, true, true, false, Bars::Face::Live},
        {true, false, false, true, false, Bars::Face::Stepped}, {true, false, true, false, false, Bars::Face::Stepped},
        {true, false, true, true, true, Bars::Face::Stepped},   {true, false, true, true, false, Bars::Face::Live},
    };
    for (const auto& c : cases) {
        set("visualizer.enabled", c.enabled);
        set("visualizer.audioReactive", c.reactive);
        set("motion.reduce", c.reduce);
        Bars bars(c.playing, false, c.always);
        EXPECT_EQ(bars.face(), c.face) << c.enabled << c.always << c.playing << c.reactive << c.reduce;
    }
}

TEST_F(BarsTest, TargetsAndSmoothing) {
    EXPECT_DOUBLE_EQ(Bars::target(0, true, 1.0, 0), 18);
    EXPECT_DOUBLE_EQ(Bars::target(0, false, 1.0, 0), 15);
    EXPECT_DOUBLE_EQ(Bars::target(3, false, 0.0, 0), 3);
    // Rise fast, fall slowly.
    EXPECT_NEAR(Bars::smoothed(3, 15), 13.2, 1e-9);
    EXPECT_NEAR(Bars::smoothed(15, 3), 12.12, 1e-9);
    // Without a meter the wave stays within 4...14 and moves.
    for (int i = 0; i < 5; ++i)
        for (double t = 0; t < 20; t += 0.37) {
            const double h = Bars::target(i, false, std::nullopt, t);
            EXPECT_GE(h, 4 - 1e-9);
            EXPECT_LE(h, 14 + 1e-9);
        }
    EXPECT_NE(Bars::target(2, false, std::nullopt, 1), Bars::target(2, false, std::nullopt, 1.1));
}

TEST_F(BarsTest, LiveFramesFollowTheMeterAndTheWaveWithoutIt) {
    Bars bars(true, true, false);
    bars.frame();
    EXPECT_NEAR(bars.heights()[0], 3 + 15 * 0.85, 1e-9);
    EXPECT_NEAR(bars.heights()[1], 3, 1e-9);
    meter.on = false;
    const auto before = bars.heights();
    bars.frame();
    EXPECT_NE(bars.heights(), before);
}

TEST_F(BarsTest, PausedOrReducedBarsLieFlatStepsStayWithinRange) {
    Bars paused(false, false, false);
    paused.show();
    for (double h : paused.heights()) EXPECT_DOUBLE_EQ(h, 3);
    EXPECT_FALSE(paused.animating());

    set("visualizer.audioReactive", false);
    Bars stepping(true, false, false);
    stepping.step();
    // Hidden, so only the step's 0.3 s ease moves the bars: they land once it has ended.
    ASSERT_TRUE(stepping.animating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stepping.animating(); }, 5000));
    for (double h : stepping.heights()) {
        EXPECT_GE(h, 4);
        EXPECT_LE(h, 14);
    }
}

TEST_F(BarsTest, NoTimerWakesWhileHiddenOrPausedAndTheMeterIsHeldOnlyOnScreen) {
    Bars bars(true, false, false);
    spin(120);
    EXPECT_EQ(bars.wakeUps(), 0); // never shown
    EXPECT_EQ(meter.holders, 0);

    bars.show();
    EXPECT_EQ(meter.holders, 1);
    spin(120);
    EXPECT_GT(bars.wakeUps(), 3);

    bars.hide();
    EXPECT_EQ(meter.holders, 0);
    const int hidden = bars.wakeUps();
    spin(120);
    EXPECT_EQ(bars.wakeUps(), hidden);

    bars.show();
    bars.setPlaying(false);
    EXPECT_EQ(meter.holders, 0); // the stepped face never holds the meter
    const int paused = bars.wakeUps();
    spin(120);
    EXPECT_EQ(bars.wakeUps(), paused);
    EXPECT_FALSE(bars.animating());

    // The stepped face (audio-reactive off) ticks every 0.3 s only.
    set("visualizer.audioReactive", false);
    bars.setPlaying(true);
    const int stepped = bars.wakeUps();
    spin(350);
    EXPECT_LE(bars.wakeUps() - stepped, 2);
}

// While the meter tells of its readings, each one is one frame with the smoothing applied once and
// nothing else wakes the bars; when they stop coming the bars settle on their own and then sleep but
// for a look now and then, which finds a meter that stopped and lets the wave move them again.
TEST_F(BarsTest, LiveFramesFollowTheReadingsAndSettleOnTheirOwnWhenTheyStop) {
    ReadingMeter readings;
    Bars::setMeter(&readings);
    Bars bars(true, true, false);
    bars.show();
    ASSERT_TRUE(bars.paced());
    EXPECT_EQ(readings.holders, 1);
    const auto target = [&](int i) { return Bars::target(i, true, readings.bands[i], 0); };
    std::array<double, 5> expected{3, 3, 3, 3, 3};
    const int before = bars.wakeUps();
    for (int n = 0; n < 3; ++n) {
        emit readings.read();
        for (int i = 0; i < 5; ++i) expected[i] = Bars::smoothed(expected[i], target(i));
    }
    EXPECT_EQ(bars.wakeUps() - before, 3);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(bars.heights()[i], expected[i], 1e-9) << "bar " << i;

    const auto settled = [&] {
        for (int i = 0; i < 5; ++i)
            if (std::abs(bars.heights()[i] - target(i)) > 0.05) return false;
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000)) << "the bars settle without readings";
    const int resting = bars.wakeUps();
    spin(600);
    // A 16 ms timer would have woken them over 30 times.
    EXPECT_LE(bars.wakeUps() - resting, 10);

    readings.on = false;
    const auto rest = bars.heights();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bars.heights() != rest; }, 5000)) << "the wave takes over";

    bars.hide();
    EXPECT_FALSE(bars.paced());
    EXPECT_EQ(readings.holders, 0);
    const int hidden = bars.wakeUps();
    emit readings.read();
    EXPECT_EQ(bars.wakeUps(), hidden);
}

} // namespace

// Silence leaves the bars at rest: once they have settled, a live frame asks for no repaint, and
// the next sound asks for one again.
TEST_F(BarsTest, BarsAtRestAreNotRepainted) {
    for (double& b : meter.bands) b = 0;
    Bars bars(true, true, true);
    bars.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars));
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    bars.installEventFilter(&paints);
    for (int i = 0; i < 200; ++i) bars.frame();
    QCoreApplication::processEvents();
    paints.count = 0;
    bars.frame();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0) << "at rest";
    meter.bands[2] = 0.8;
    bars.frame();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000)) << "sound moves them";
}

#include "BarsTest.moc"
