// The limiter in front of the default output, on a private sound server: a full-scale tone raised
// to 300 % clips without it and stays under full scale through it; streams go back and the sink
// goes once nothing is carried, also when an earlier run left the sink behind.
#include "platform/audio/LimiterSink.h"

#include "platform/audio/PulseAudio.h"
#include "support/PlaybackStreams.h"
#include "support/PulseSession.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using PlaybackStreams::kNone;
using PlaybackStreams::loudest;
using PlaybackStreams::sinkOf;

class PeerLimiterSink : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        pulse.start();
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
    }

    // A full-scale tone on a sink, in one channel.
    std::pair<std::unique_ptr<QProcess>, quint32> fullScale(const QString& sink = "one") {
        return PlaybackStreams::tone(session, pulse, 440, 0, 1.0, sink);
    }
    void raise(quint32 index, double gain) {
        pulse.setStreamVolume(index, PulseAudio::scaled({PulseAudio::kNormVolume}, gain));
    }
    bool limiterLoaded() const {
        const auto modules = session.pactl({"list", "short", "modules"});
        return modules && modules->contains("module-ladspa-sink");
    }
    bool on(quint32 index, const QString& sink) const { return sinkOf(pulse, index) == sink; }

    PulseSession session;
    PulseAudio pulse;
};

} // namespace

TEST_F(PeerLimiterSink, ACarriedStreamRaisedToThreeTimesStaysUnderFullScaleAndComesBack) {
    auto [tone, index] = fullScale();
    auto [elsewhere, other] = fullScale("two");
    ASSERT_NE(index, kNone);
    ASSERT_NE(other, kNone);
    raise(index, 3.0);
    ASSERT_TRUE(PlaybackStreams::becomes(pulse, index, 3.0));
    // Without the limiter the raised tone clips: the measure can see what it is there to catch.
    const auto clipped = loudest(pulse);
    ASSERT_TRUE(clipped);
    EXPECT_GT(*clipped, 0.99f);

    LimiterSink limiter(pulse);
    limiter.start();
    limiter.carry({index, other});
    ASSERT_TRUE(waitUntil([&] { return on(index, LimiterSink::kSinkName) && limiter.settled(); }, 10000));
    EXPECT_EQ(limiter.state(), LimiterSink::State::On);
    EXPECT_TRUE(LimiterSink::carries(index, pulse.snapshot()));
    EXPECT_TRUE(PlaybackStreams::becomes(pulse, index, 3.0)) << "the move keeps the stream's volume";
    const auto limited = loudest(pulse);
    ASSERT_TRUE(limited);
    EXPECT_LT(*limited, 0.95f);
    EXPECT_GT(*limited, 0.8f) << "held down, not silenced";
    // A stream sent to another output on purpose stays there, and nothing waits for it.
    EXPECT_TRUE(on(other, "two"));
    EXPECT_FALSE(limiter.waitingFor(other, pulse.snapshot()));
    // The limiter's own stream into the output is told apart from the streams it carries.
    const PulseSnapshot s = pulse.snapshot();
    const auto own = std::count_if(s.playback.begin(), s.playback.end(),
                                   [&](const PulseStream& st) { return LimiterSink::isOwnStream(st, s); });
    EXPECT_EQ(own, 1);
    EXPECT_FALSE(std::any_of(s.sinks.begin(), s.sinks.end(), [](const PulseDevice& d) {
        return d.name == LimiterSink::kSinkName && d.master != "one";
    }));

    // A new default output: the limiter moves in front of it, its streams with it.
    ASSERT_TRUE(session.pactl({"set-default-sink", "two"}));
    const auto master = [&] {
        const PulseDevice* d = pulse.snapshot().sink(LimiterSink::kSinkName);
        return d ? d->master : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return master() == "two" && on(index, LimiterSink::kSinkName); }, 10000));
    ASSERT_TRUE(session.pactl({"set-default-sink", "one"}));
    ASSERT_TRUE(waitUntil([&] { return master() == "one" && on(index, LimiterSink::kSinkName); }, 10000));

    limiter.carry({});
    ASSERT_TRUE(waitUntil([&] { return on(index, "one") && !pulse.snapshot().sink(LimiterSink::kSinkName); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return limiter.settled(); }));
    EXPECT_EQ(limiter.state(), LimiterSink::State::Off);
    EXPECT_FALSE(limiterLoaded());
}

// A run that ended without tidying up left its sink with a stream on it: the next one gives the
// stream back to the default output and unloads the sink, found by its name.
TEST_F(PeerLimiterSink, ASinkLeftBehindIsClearedOnceTheServerIsSeen) {
    auto [tone, index] = fullScale();
    ASSERT_NE(index, kNone);
    ASSERT_TRUE(session.pactl({"load-module", "module-ladspa-sink", "sink_name=" + QString(LimiterSink::kSinkName),
                               "master=one", "plugin=" + QString(LimiterSink::kPlugin), "label=fastLookaheadLimiter",
                               "control=0,-0.5,0.1"}));
    ASSERT_TRUE(session.pactl({"move-sink-input", QString::number(index), LimiterSink::kSinkName}));
    ASSERT_TRUE(waitUntil([&] { return on(index, LimiterSink::kSinkName); }));

    LimiterSink limiter(pulse);
    limiter.start();
    ASSERT_TRUE(waitUntil([&] { return on(index, "one") && !pulse.snapshot().sink(LimiterSink::kSinkName); }, 10000));
    EXPECT_FALSE(limiterLoaded());
}

// Without the plugin the sink cannot be made: it says so, leaves every stream where it is and waits
// for none of them, so a boost still raises them.
TEST_F(PeerLimiterSink, WithoutThePluginItSaysSoAndMovesNothing) {
    auto [tone, index] = fullScale();
    ASSERT_NE(index, kNone);
    LimiterSink limiter(pulse, "no_such_limiter_1913");
    limiter.start();
    limiter.carry({index});
    ASSERT_TRUE(waitUntil([&] { return limiter.state() == LimiterSink::State::Unavailable; }, 10000));
    EXPECT_FALSE(limiter.waitingFor(index, pulse.snapshot()));
    EXPECT_TRUE(on(index, "one"));
    EXPECT_FALSE(pulse.snapshot().sink(LimiterSink::kSinkName));
    EXPECT_FALSE(limiterLoaded());
    // Letting go and wanting it again tries once more.
    limiter.carry({});
    ASSERT_TRUE(waitUntil([&] { return limiter.settled(); }));
    limiter.carry({index});
    EXPECT_TRUE(limiter.waitingFor(index, pulse.snapshot()));
}

// With flat volumes a raised stream raises the output itself, after any limiter: it is not used.
TEST(PeerLimiterSinkFlat, AnOutputWithFlatVolumesIsNotLimited) {
    PulseSession session;
    session.daemonConf = {"flat-volumes = yes"};
    LUMBRA_REQUIRE_PULSE(session);
    PulseAudio pulse;
    pulse.start();
    ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
    auto [tone, index] = PlaybackStreams::tone(session, pulse, 440);
    ASSERT_NE(index, kNone);
    ASSERT_TRUE(pulse.snapshot().sink("one") && pulse.snapshot().sink("one")->flatVolume);
    LimiterSink limiter(pulse);
    limiter.start();
    limiter.carry({index});
    ASSERT_TRUE(waitUntil([&] { return limiter.state() == LimiterSink::State::Unavailable; }, 10000));
    EXPECT_EQ(sinkOf(pulse, index), "one");
    EXPECT_FALSE(pulse.snapshot().sink(LimiterSink::kSinkName));
}

// The output's name goes into the module's arguments: one that could add arguments of its own (a
// plugin from elsewhere) is refused.
TEST(LimiterSink, ArgumentsTakeOnlyPlainDeviceNames) {
    const std::pair<QString, bool> cases[] = {
        {"alsa_output.pci-0000_00_1f.3.analog-stereo", true},
        {"bluez_output.00_1A_7D_DA_71_13.1", true},
        {"one", true},
        {"", false},
        {"one plugin=/tmp/evil", false},
        {"one\"", false},
        {"one'", false},
        {"one\\", false},
        {"a=b", false},
        {QString(300, 'a'), false},
        {"één", false},
    };
    for (const auto& [name, ok] : cases) {
        const QString args = LimiterSink::arguments(name, LimiterSink::kPlugin);
        EXPECT_EQ(!args.isEmpty(), ok) << name.toStdString();
        if (ok) EXPECT_TRUE(args.contains(" master=" + name + " ")) << args.toStdString();
    }
    EXPECT_TRUE(LimiterSink::arguments("one", "../../tmp/evil").isEmpty());
}
