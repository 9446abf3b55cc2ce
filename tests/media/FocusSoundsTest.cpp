/*
 * Tests the sound player's start, stop, limit, kind and volume rules twice over. The model tests
 * put FakeEngine in place of the sound server: FakeOutput is shared by the test, the engine and
 * the stream, so a test can make opening fail, count streams and pull audio through the captured
 * callback, with time moved by hand. The peer tests then play through a PulseAudio server and look
 * for the stream from outside, with pactl and a recording of the sink's monitor.
 */
#include "media/FocusSounds.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/Clock.h"
#include "support/PulseSession.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

// An output that plays nothing: it keeps the render callback so a test can pull buffers itself.
struct FakeOutput {
    double rate = 48000;
    bool refuse = false;
    // Read through the shared object, so setting it affects a stream that is already open.
    bool failed = false;
    // Counts every stream ever opened, while live counts those open now; together they tell a
    // restart from a stream left running.
    int opened = 0;
    int live = 0;
    PulseAudio::Render render;
};

class FakeEngine : public FocusEngine {
public:
    explicit FakeEngine(std::shared_ptr<FakeOutput> out) : m_out(std::move(out)) {}
    double sampleRate() const override { return m_out->rate; }
    std::unique_ptr<Stream> play(double, PulseAudio::Render render) override {
        // Refusal is a null stream, and it leaves both counters and the callback untouched.
        if (m_out->refuse) return nullptr;
        ++m_out->opened;
        ++m_out->live;
        m_out->render = std::move(render);
        return std::make_unique<FakeStream>(m_out);
    }

private:
    class FakeStream : public Stream {
    public:
        explicit FakeStream(std::shared_ptr<FakeOutput> out) : m_out(std::move(out)) {}
        ~FakeStream() override {
            --m_out->live;
            // Closing clears the shared callback. A restart must therefore close the old stream
            // before opening the new one, or the new callback would be wiped and pull() would
            // return only filler.
            m_out->render = nullptr;
        }
        bool failed() const override { return m_out->failed; }

    private:
        std::shared_ptr<FakeOutput> m_out;
    };
    std::shared_ptr<FakeOutput> m_out;
};

class FocusSoundsModel : public ::testing::Test {
protected:
    // One buffer from the playing sound, mono.
    std::vector<float> pull(size_t frames) {
        // 99 is far outside the range of a sample, so frames that no callback wrote stand out in
        // the silence and first-frame checks.
        std::vector<float> buf(frames, 99.0f);
        if (out->render) out->render(buf.data(), frames, 1);
        return buf;
    }
    static double rms(const std::vector<float>& x) {
        double s = 0;
        for (float v : x) s += double(v) * v;
        return std::sqrt(s / double(x.size()));
    }
    void advanceAndTick(double seconds) {
        // The clock moves first, so the tick already sees the new time; hours of play pass without
        // waiting.
        time.clock.advance(seconds);
        sounds.tick();
    }

    // Members are built in this order and destroyed in reverse: the manual clock is in place for
    // the whole life of sounds, and out exists when the engine copies it.
    ScopedManualClock time;
    std::shared_ptr<FakeOutput> out = std::make_shared<FakeOutput>();
    FocusSounds sounds{std::make_unique<FakeEngine>(out)};
};

} // namespace

TEST_F(FocusSoundsModel, StartsFromRainAtFortyPercentWithoutALimit) {
    EXPECT_EQ(sounds.kind(), "Rain");
    EXPECT_FALSE(sounds.playing());
    EXPECT_DOUBLE_EQ(sounds.volume(), 0.4);
    EXPECT_EQ(sounds.limit(), 0);
    EXPECT_FALSE(sounds.stopAt());
    EXPECT_EQ(FocusSounds::kinds(), (QStringList{"Rain", "Brown Noise", "Wind", "Waves"}));
}

TEST_F(FocusSoundsModel, WithoutAnOutputNothingPlays) {
    const struct {
        const char* what;
        double rate;
        bool refuse;
    } cases[] = {{"rate 0", 0, false}, {"negative rate", -1, false}, {"stream refused", 48000, true}};
    // FakeEngine ignores the rate it is given and would open a stream for 0 or -1, so those two
    // cases must be turned down by FocusSounds itself.
    for (const auto& c : cases) {
        out->rate = c.rate;
        out->refuse = c.refuse;
        // A new spy for each case starts its count from zero.
        QSignalSpy spy(&sounds, &FocusSounds::playingChanged);
        sounds.start();
        EXPECT_FALSE(sounds.playing()) << c.what;
        EXPECT_EQ(out->live, 0) << c.what;
        EXPECT_EQ(spy.count(), 0) << c.what;
    }
}

TEST_F(FocusSoundsModel, StartAndStopOpenAndCloseOneStream) {
    QSignalSpy spy(&sounds, &FocusSounds::playingChanged);
    sounds.start();
    EXPECT_TRUE(sounds.playing());
    EXPECT_EQ(out->live, 1);
    sounds.start(); // already playing: no second sound on top
    EXPECT_EQ(out->opened, 1);
    EXPECT_GT(rms(pull(4800)), 0.01);
    sounds.stop();
    EXPECT_FALSE(sounds.playing());
    EXPECT_EQ(out->live, 0);
    // One signal for the start and one for the stop; the repeated start adds none.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(FocusSoundsModel, ALimitStopsAtTheFirstTickAtOrAfterItsTime) {
    sounds.setLimit(15);
    sounds.start();
    const QDateTime started = now();
    ASSERT_EQ(sounds.stopAt(), started.addSecs(15 * 60));
    advanceAndTick(5 * 60);
    sounds.setLimit(60); // only the next start sees it
    EXPECT_EQ(sounds.stopAt(), started.addSecs(15 * 60));
    // 300 s plus 599 s makes 899 s, one second short of the limit; the next tick lands exactly on
    // 900 s, which already counts as reached.
    advanceAndTick(9 * 60 + 59);
    EXPECT_TRUE(sounds.playing());
    advanceAndTick(1);
    EXPECT_FALSE(sounds.playing());
    EXPECT_EQ(out->live, 0);
    // The next start counts the new limit from its own moment.
    advanceAndTick(100);
    // The 100 s spent stopped separate this start from the earlier stop, so a limit counted from
    // the wrong moment would show.
    sounds.start();
    EXPECT_EQ(sounds.stopAt(), now().addSecs(60 * 60));
}

TEST_F(FocusSoundsModel, NoLimitPlaysUntilStopped) {
    // Zero and negative minutes both mean no limit, checked here over ten hours.
    for (int minutes : {0, -5}) {
        sounds.setLimit(minutes);
        sounds.start();
        EXPECT_FALSE(sounds.stopAt()) << minutes;
        advanceAndTick(36000);
        EXPECT_TRUE(sounds.playing()) << minutes;
        sounds.stop();
    }
}

TEST_F(FocusSoundsModel, ANewKindWhilePlayingRestartsFromFreshState) {
    // A fresh generator starts from silent filter memories, so its first frame is at most one
    // noise step through the filters: 0.11 × 0.8 (rain, waves) or 0.0686 (brown, wind) at half
    // scale and volume. A reused generator after two seconds is about three times louder and
    // lands under that bound only about one time in three.
    const float bound = 0.5f * 0.4f * 0.110181f * 0.8f;
    sounds.start();
    QSignalSpy kinds(&sounds, &FocusSounds::kindChanged);
    // No kind follows itself, since setting the same kind again sends no signal. With a one in
    // three chance of passing each time, a reused generator would get through all twelve changes
    // about once in 531,000 runs.
    const QStringList order{"Brown Noise", "Waves", "Wind", "Rain",  "Waves",       "Brown Noise",
                            "Rain",        "Wind",  "Rain", "Waves", "Brown Noise", "Wind"};
    for (const QString& kind : order) {
        // Two seconds of sound fill the filter memories, so a generator carried over would be
        // audibly louder than a fresh one.
        pull(96000);
        sounds.setKind(kind);
        EXPECT_TRUE(sounds.playing());
        EXPECT_EQ(out->live, 1);
        // Only the very first frame after the restart is bounded. The limit comes to 0.0176 for
        // rain and waves, and also covers brown noise and wind at 0.0137.
        EXPECT_LE(std::abs(pull(1)[0]), bound) << kind.toStdString();
    }
    // One stream from start() and one for each of the twelve changes.
    EXPECT_EQ(out->opened, 1 + order.size());
    EXPECT_EQ(kinds.count(), order.size());
}

TEST_F(FocusSoundsModel, ANewKindWhileStoppedOnlyChangesTheValue) {
    QSignalSpy kinds(&sounds, &FocusSounds::kindChanged);
    sounds.setKind("Wind");
    sounds.setKind("Wind");
    EXPECT_EQ(sounds.kind(), "Wind");
    // The second, equal value is not a change and sends no signal.
    EXPECT_EQ(kinds.count(), 1);
    EXPECT_FALSE(sounds.playing());
    EXPECT_EQ(out->opened, 0);
    sounds.setKind("Thunder"); // kept as given; sounds like rain
    sounds.start();
    EXPECT_TRUE(sounds.playing());
    EXPECT_EQ(sounds.kind(), "Thunder");
}

TEST_F(FocusSoundsModel, VolumeIsHeardAtOnceAndKeptForTheNextStart) {
    QSignalSpy spy(&sounds, &FocusSounds::volumeChanged);
    sounds.setVolume(0);
    sounds.start();
    std::vector<float> quiet = pull(4800);
    // Exactly zero: the callback must still run and write silence over the filler.
    EXPECT_EQ(rms(quiet), 0);
    sounds.setVolume(1);
    EXPECT_GT(rms(pull(48000)), 0.05); // the very next buffer
    sounds.stop();
    sounds.setVolume(0.5);
    sounds.setVolume(0.5);
    sounds.start();
    // The first second is thrown away because a new generator starts from silence and needs time
    // to reach its usual level.
    pull(48000);
    const double half = rms(pull(48000));
    EXPECT_GT(half, 0.02);
    EXPECT_LT(half, 0.15);
    // The changes are 0.4 to 0, 0 to 1 and 1 to 0.5; the repeated 0.5 is silent.
    EXPECT_EQ(spy.count(), 3);
    sounds.setVolume(7);
    EXPECT_DOUBLE_EQ(sounds.volume(), 1);
    // NaN fails every ordering comparison, so it is tried apart from the out-of-range 7; the
    // volume must still read 1 afterwards.
    sounds.setVolume(std::nan(""));
    EXPECT_DOUBLE_EQ(sounds.volume(), 1);
}

TEST_F(FocusSoundsModel, ASoundTheOutputDroppedStopsAtTheNextTick) {
    sounds.start();
    out->failed = true;
    sounds.tick();
    EXPECT_FALSE(sounds.playing());
    EXPECT_EQ(out->live, 0);
}

TEST(FocusSounds, WithoutASoundServerNothingPlays) {
    // Playing needs a connection, and without start() there is none.
    PulseAudio never; // never started
    FocusSounds sounds(FocusEngine::pulse(never));
    sounds.start();
    EXPECT_FALSE(sounds.playing());
}

namespace {

class PeerFocusSounds : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        pulse.start();
        // Waits for the default sink as well as the connection, because the tests expect sound to
        // reach that sink. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(waitUntil([&] {
            const PulseSnapshot s = pulse.snapshot();
            return s.connected && s.sink(s.defaultSink);
        })) << "never connected";
    }
    // The sink input named "Focus Sounds" as pactl shows it: its lines, or empty.
    QString focusInput() const {
        // Splitting removes the heading, so each block begins with the input's index. An empty
        // result means either no match or a pactl call that gave nothing.
        const auto list = session.pactl({"list", "sink-inputs"});
        if (!list) return {};
        for (const QString& block : list->split("Sink Input #"))
            if (block.contains("media.name = \"Focus Sounds\"")) return block;
        return {};
    }
    // Declared before pulse, so the client is destroyed before the session it talks to.
    PulseSession session;
    PulseAudio pulse;
};

} // namespace

TEST_F(PeerFocusSounds, PlaysGeneratedSoundOnTheDefaultOutputUntilStopped) {
    std::atomic<float> loudest{0};
    // A sink's monitor source carries whatever the sink plays. The peak is atomic because the test
    // polls it while the callback writes it, and it is declared before rec so that it outlives the
    // recording.
    auto rec = pulse.record("one.monitor", "Lumbra Test", 1, 0, [&](const float* data, size_t n, int) {
        for (size_t i = 0; i < n; ++i)
            if (std::abs(data[i]) > loudest.load()) loudest.store(std::abs(data[i]));
    });
    ASSERT_NE(rec, nullptr);
    FocusSounds sounds(FocusEngine::pulse(pulse));
    sounds.setKind("Brown Noise");
    sounds.start();
    ASSERT_TRUE(sounds.playing());
    QString input;
    ASSERT_TRUE(waitUntil([&] { return !(input = focusInput()).isEmpty(); }));
    const quint32 one = pulse.snapshot().sink("one")->index;
    // The line feed in the pattern keeps sink 1 from matching sink 12.
    EXPECT_TRUE(input.contains(QString("Sink: %1\n").arg(one))) << input.toStdString();
    EXPECT_TRUE(waitUntil([&] { return loudest.load() > 0.02f; })) << "loudest " << loudest.load();
    sounds.stop();
    EXPECT_TRUE(waitUntil([&] { return focusInput().isEmpty(); }));
}

TEST_F(PeerFocusSounds, StopsAtItsTimeLimit) {
    ScopedManualClock time;
    FocusSounds sounds(FocusEngine::pulse(pulse));
    sounds.setLimit(15);
    sounds.start();
    ASSERT_TRUE(sounds.playing());
    // The input must be seen first; otherwise the empty result at the end could mean that it had
    // never appeared.
    ASSERT_TRUE(waitUntil([&] { return !focusInput().isEmpty(); }));
    // 899 s is still inside the limit, and one more second reaches it.
    time.clock.advance(15 * 60 - 1);
    sounds.tick();
    EXPECT_TRUE(sounds.playing());
    time.clock.advance(1);
    sounds.tick();
    EXPECT_FALSE(sounds.playing());
    EXPECT_TRUE(waitUntil([&] { return focusInput().isEmpty(); }));
}
