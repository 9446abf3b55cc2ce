/*
 * Runs PulseAudio against a private sound server, with pactl as the second party that makes
 * changes and confirms results. Changes reach the snapshot some time after they are made, so the
 * tests poll with waitUntil instead of reading once. Writes answer through a callback, which await
 * turns into a value. Recordings and playbacks last as long as the handle that record or play
 * returns, and their callbacks report through atomics. The tests outside the fixture arrange the
 * server themselves: absent, started late or ended early.
 */
#include "platform/audio/PulseAudio.h"
#include "support/PulseSession.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>

namespace {

// Waits for the write's answer on the main thread.
std::optional<PulseWrite> await(const std::function<void(PulseAudio::Done)>& write) {
    // Stays empty when no answer comes before waitUntil gives up, so callers assert the optional
    // before they look inside. An answer given straight from within write is caught as well.
    std::optional<PulseWrite> got;
    write([&](const PulseWrite& w) { got = w; });
    waitUntil([&] { return got.has_value(); });
    return got;
}

QList<int> channelPercents(const QString& pactlVolume) {
    QList<int> out;
    // Takes just the digits directly before a percent sign, in the order of the channels; the raw
    // volumes and decibel figures that pactl prints beside them do not match.
    static const QRegularExpression re("(\\d+)%");
    for (auto it = re.globalMatch(pactlVolume); it.hasNext();) out << it.next().captured(1).toInt();
    return out;
}

class PeerPulseAudio : public ::testing::Test {
protected:
    // A failed assertion or a skip here keeps the test body from running, so each body can count
    // on a connected snapshot.
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        pulse.start();
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
    }
    // Declared before pulse, and so destroyed after it: the client goes first, while its server is
    // still there.
    PulseSession session;
    PulseAudio pulse;
};

} // namespace

TEST_F(PeerPulseAudio, SnapshotHasDevicesDefaultsAndDisjointIds) {
    // One copy for all the checks, so they describe the same moment even if the server reports
    // something meanwhile.
    const PulseSnapshot s = pulse.snapshot();
    EXPECT_EQ(s.defaultSink, "one");
    EXPECT_EQ(s.defaultSource, "mic");
    ASSERT_NE(s.sink("one"), nullptr);
    ASSERT_NE(s.sink("two"), nullptr);
    EXPECT_EQ(s.sink("one")->description, "One");
    EXPECT_EQ(s.sink("one")->monitor, "one.monitor");
    ASSERT_NE(s.source("mic"), nullptr);
    EXPECT_FALSE(s.source("mic")->isMonitor);
    ASSERT_NE(s.source("one.monitor"), nullptr);
    EXPECT_TRUE(s.source("one.monitor")->isMonitor);
    // The server numbers sinks and sources separately, so a sink and a source can have the same
    // index. The ids must differ across both lists: one shared id would leave the set smaller than
    // the two lists together.
    QSet<quint32> ids;
    for (const auto& d : s.sinks + s.sources) {
        EXPECT_NE(d.id, 0u);
        ids.insert(d.id);
    }
    EXPECT_EQ(ids.size(), s.sinks.size() + s.sources.size());
}

TEST_F(PeerPulseAudio, FollowsDevicesAndDefaultsChangedElsewhere) {
    // pactl prints the number of the new module, which is needed to unload it later; trimmed()
    // takes off the line break.
    const auto module = session.pactl({"load-module", "module-null-sink", "sink_name=three"});
    ASSERT_TRUE(module);
    EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().sink("three") != nullptr; }));
    ASSERT_TRUE(session.pactl({"set-default-sink", "three"}));
    EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().defaultSink == "three"; }));
    ASSERT_TRUE(session.pactl({"unload-module", module->trimmed()}));
    EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().sink("three") == nullptr; }));
}

TEST_F(PeerPulseAudio, VolumeWriteKeepsTheBalanceAndReadsBack) {
    // The volume of a device is the mean of its channels, here 45 %. Asking for 0.9 doubles that,
    // so both channels are doubled to 60 % and 120 %. Setting the two to the same value would lose
    // the balance.
    ASSERT_TRUE(session.pactl({"set-sink-volume", "one", "30%", "60%"}));
    const auto w = await([&](auto done) { pulse.setVolume(PulseAudio::Kind::Sink, "one", 0.9, done); });
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->accepted) << w->error.toStdString();
    EXPECT_TRUE(w->readBack);
    EXPECT_NEAR(w->volume, 0.9, 0.001);
    EXPECT_EQ(channelPercents(*session.pactl({"get-sink-volume", "one"})).mid(0, 2), (QList<int>{60, 120}));
}

TEST_F(PeerPulseAudio, MuteAndDefaultWritesReadBack) {
    const auto mute = await([&](auto done) { pulse.setMute(PulseAudio::Kind::Source, "mic", true, done); });
    ASSERT_TRUE(mute);
    EXPECT_TRUE(mute->accepted);
    EXPECT_TRUE(mute->readBack && mute->muted);
    // Asked of pactl as well, so the result does not rest on what PulseAudio says about its own
    // write.
    EXPECT_TRUE(session.pactl({"get-source-mute", "mic"})->contains("yes"));
    const auto def = await([&](auto done) { pulse.setDefault(PulseAudio::Kind::Sink, "two", done); });
    ASSERT_TRUE(def);
    EXPECT_TRUE(def->accepted);
    EXPECT_EQ(def->defaultName, "two");
}

TEST_F(PeerPulseAudio, WritesToAMissingDeviceAreRefused) {
    struct Case {
        const char* what;
        std::function<void(PulseAudio::Done)> write;
    };
    const Case cases[] = {
        {"volume", [&](auto d) { pulse.setVolume(PulseAudio::Kind::Sink, "gone", 0.5, d); }},
        {"mute", [&](auto d) { pulse.setMute(PulseAudio::Kind::Source, "gone", true, d); }},
        {"default", [&](auto d) { pulse.setDefault(PulseAudio::Kind::Sink, "gone", d); }},
    };
    for (const Case& c : cases) {
        // A refused write still has to call back, with a reason. Silence would leave the optional
        // empty and fail the assertion below.
        const auto w = await(c.write);
        ASSERT_TRUE(w) << c.what;
        EXPECT_FALSE(w->accepted) << c.what;
        EXPECT_FALSE(w->error.isEmpty()) << c.what;
    }
}

TEST_F(PeerPulseAudio, RecordsWhatASinkPlays) {
    std::atomic<float> loudest{0};
    std::atomic<int> frames{0};
    // The samples are interleaved: n counts frames, and each frame holds one value per channel, so
    // n * channels values are read while frames grows by n. The totals are atomic because the
    // callback may run on another thread than the checks.
    auto rec = pulse.record("one.monitor", "Lumbra Test", 2, 0, [&](const float* data, size_t n, int channels) {
        for (size_t i = 0; i < n * size_t(channels); ++i)
            if (std::abs(data[i]) > loudest.load()) loudest.store(std::abs(data[i]));
        frames += int(n);
    });
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->rate(), 44100u);
    auto tone = session.playTone("one", 440, 2.0, 0.5);
    ASSERT_NE(tone, nullptr);
    EXPECT_TRUE(waitUntil([&] { return loudest.load() > 0.3f; })) << "loudest " << loudest.load();
    EXPECT_GT(frames.load(), 0);
    // The stream appears under the application's name, not under the title given to record. It may
    // not be in the first snapshot, hence the polling; once seen, named stays true.
    bool named = false;
    waitUntil([&] {
        for (const PulseStream& s : pulse.snapshot().recording) named |= s.appName == "Lumbra";
        return named;
    });
    EXPECT_TRUE(named);
    // Destroying the handle is what ends the recording; the stream then leaves the server's list.
    rec.reset();
    EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().recording.isEmpty(); }));
}

TEST(PulseAudio, WithoutAServerWritesFailAndNothingIsRecorded) {
    // Must be set before start(), since the client library reads it to find its server.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    PulseAudio pulse;
    pulse.start();
    const auto w = await([&](auto done) { pulse.setMute(PulseAudio::Kind::Sink, "one", true, done); });
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->accepted);
    EXPECT_FALSE(pulse.snapshot().connected);
    EXPECT_EQ(pulse.record("one.monitor", "x", 2, 0, {}), nullptr);
    EXPECT_EQ(pulse.play("x", 2, {}), nullptr);
    // An object that was never started has no connection to wait for, yet its write must be
    // answered too.
    PulseAudio never;
    const auto n = await([&](auto done) { never.setVolume(PulseAudio::Kind::Sink, "one", 0.5, done); });
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->accepted);
}

// No server at the start, then one at the usual place under the runtime folder: joined as its
// socket appears, long before the next timed look.
TEST(PeerPulseAudioWatch, AServerThatStartsLaterIsJoinedWhenItsSocketAppears) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldPath = qgetenv("PULSE_RUNTIME_PATH"),
                     oldServer = qgetenv("PULSE_SERVER");
    const bool hadPath = qEnvironmentVariableIsSet("PULSE_RUNTIME_PATH"),
               hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    // Runs on every way out, including a failed assertion or a skip. The two PULSE variables are
    // put back only if they were set before, because an empty value is not the same as an absent
    // one. The session is declared later, so it ends before the environment changes back.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        if (hadPath) qputenv("PULSE_RUNTIME_PATH", oldPath);
        if (hadServer) qputenv("PULSE_SERVER", oldServer);
    });
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Both variables take precedence over XDG_RUNTIME_DIR when the client library looks for a
    // server. Left in place, they could lead it to another server than the one started below.
    qunsetenv("PULSE_RUNTIME_PATH");
    qunsetenv("PULSE_SERVER");
    PulseSession session;
    {
        PulseAudio pulse;
        pulse.start();
        // Waits for a failed attempt first, so the connection seen later has to come from a new
        // attempt and not from a slow first one.
        ASSERT_TRUE(waitUntil([&] { return pulse.failedConnects() >= 1; }, 20000));
        EXPECT_FALSE(pulse.snapshot().connected);
        ASSERT_TRUE(QDir(runtime.path()).mkpath("pulse")); // the sound library may have made it already
        QString why;
        // The socket goes to pulse/native under the runtime folder, where the client library looks
        // by default. The wait that follows ends after 30 seconds, well before a minute has
        // passed.
        if (!session.start(&why, runtime.path() + "/pulse/native"))
            GTEST_SKIP() << "no private sound server: " << why.toStdString();
        // The timed look while the folder is watched comes only after a minute.
        EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().connected; }, 30000));
        EXPECT_NE(pulse.snapshot().sink("one"), nullptr);
    }
}

TEST(PeerPulseAudioLoss, AServerThatEndsEmptiesTheSnapshot) {
    // Held by pointer so that the server can be ended in the middle of the test while the client
    // lives on.
    auto session = std::make_unique<PulseSession>();
    LUMBRA_REQUIRE_PULSE(*session);
    PulseAudio pulse;
    pulse.start();
    ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; }));
    session.reset();
    // Losing the connection must also clear the devices; otherwise callers would go on seeing
    // sinks that no longer exist.
    EXPECT_TRUE(waitUntil([&] { return !pulse.snapshot().connected && pulse.snapshot().sinks.isEmpty(); }));
}

TEST_F(PeerPulseAudio, ARecordingWhoseSourceGoesAwayEndsInsteadOfMoving) {
    // A sink of its own, whose monitor disappears with it. Other sources remain on the server, so
    // there would be somewhere to move the recording to.
    const auto module = session.pactl({"load-module", "module-null-sink", "sink_name=three"});
    ASSERT_TRUE(module);
    ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().source("three.monitor") != nullptr; }));
    auto rec = pulse.record("three.monitor", "Lumbra Test", 2, 0, [](const float*, size_t, int) {});
    ASSERT_NE(rec, nullptr);
    // The recording has to be listed before its source is removed, or the last check could pass on
    // a list that had been empty all along.
    ASSERT_TRUE(waitUntil([&] { return !pulse.snapshot().recording.isEmpty(); }));
    EXPECT_FALSE(rec->failed());
    ASSERT_TRUE(session.pactl({"unload-module", module->trimmed()}));
    EXPECT_TRUE(waitUntil([&] { return rec->failed(); }));
    EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().recording.isEmpty(); }));
}

namespace {

// A 440 Hz sine in every channel; the phase lives in the callback, so nothing is allocated.
PulseAudio::Render sine(quint32 rate, float amplitude, std::atomic<int>* calls) {
    // The phase is kept between calls, so each block continues the wave where the last one
    // stopped, without a click. The counter is only pointed to and must outlive the playback.
    return [rate, amplitude, calls, phase = 0.0](float* out, size_t frames, int channels) mutable {
        for (size_t i = 0; i < frames; ++i) {
            const float v = amplitude * float(std::sin(phase));
            // At 44100 Hz each frame advances the phase by about 0.063, which makes roughly 100
            // frames per cycle. Wrapping at 2 pi keeps the number small, so precision does not
            // fade during a long tone. The rate must be the stream's own, or the pitch is wrong.
            phase = std::fmod(phase + 2 * M_PI * 440 / rate, 2 * M_PI);
            // Frames lie one after another with their channels side by side: with two channels,
            // frame 3 fills places 6 and 7.
            for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = v;
        }
        ++*calls;
    };
}

} // namespace

TEST_F(PeerPulseAudio, PlaysOnTheDefaultSinkUntilDestroyed) {
    std::atomic<float> loudest{0};
    // Recording starts before the playback, so the monitor is already being read when the tone
    // arrives.
    auto rec = pulse.record("one.monitor", "Lumbra Test", 2, 0, [&](const float* data, size_t n, int channels) {
        for (size_t i = 0; i < n * size_t(channels); ++i)
            if (std::abs(data[i]) > loudest.load()) loudest.store(std::abs(data[i]));
    });
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(pulse.playbackRate(), 44100u); // the null sink's own
    // Declared before play, so that even when an assertion ends the test early, the playback is
    // destroyed before the counter its callback writes to.
    std::atomic<int> calls{0};
    auto play = pulse.play("Lumbra Test Tone", 2, sine(44100, 0.5f, &calls));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->rate(), 44100u);
    ASSERT_TRUE(waitUntil([&] { return play->ready(); }));
    const quint32 one = pulse.snapshot().sink("one")->index;
    // Looks for our own stream by index and accepts it only on the default sink; as long as it is
    // not listed, the answer is no and the wait goes on.
    EXPECT_TRUE(waitUntil([&] {
        for (const PulseStream& s : pulse.snapshot().playback)
            if (s.index == play->index()) return s.device == one && s.appName == "Lumbra";
        return false;
    }));
    const auto inputs = session.pactl({"list", "sink-inputs"});
    ASSERT_TRUE(inputs);
    EXPECT_TRUE(inputs->contains("media.name = \"Lumbra Test Tone\"")) << inputs->toStdString();
    // The tone peaks at 0.5, so a level above 0.4 shows that the rendered samples really reached
    // the sink.
    EXPECT_TRUE(waitUntil([&] { return loudest.load() > 0.4f; })) << "loudest " << loudest.load();
    EXPECT_GT(calls.load(), 0);
    EXPECT_FALSE(play->failed());
    play.reset();
    EXPECT_TRUE(waitUntil([&] { return pulse.snapshot().playback.isEmpty(); }));
    // The count is taken after the handle is gone. The condition below is never true, so that wait
    // is a plain pause of 100 ms, in which no further call may come.
    const int after = calls.load();
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(calls.load(), after);
}

TEST_F(PeerPulseAudio, APlaybackAtItsOwnRateFollowsTheDefaultSink) {
    std::atomic<int> calls{0};
    // The last argument asks for 32000 Hz instead of the sink's 44100, and the sine is computed
    // for the same rate.
    auto play = pulse.play("Lumbra Test Tone", 1, sine(32000, 0.1f, &calls), 32000);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->rate(), 32000u);
    ASSERT_TRUE(waitUntil([&] { return play->ready() && calls.load() > 0; }));
    ASSERT_TRUE(session.pactl({"set-default-sink", "two"}));
    const quint32 two = pulse.snapshot().sink("two")->index;
    // No device was named when playing, so the running stream has to move when the default
    // changes.
    EXPECT_TRUE(waitUntil([&] {
        for (const PulseStream& s : pulse.snapshot().playback)
            if (s.index == play->index()) return s.device == two;
        return false;
    }));
}

TEST(PeerPulseAudioLoss, APlaybackOutlivingItsServerEndsQuietly) {
    PulseSession session;
    LUMBRA_REQUIRE_PULSE(session);
    auto pulse = std::make_unique<PulseAudio>();
    pulse->start();
    ASSERT_TRUE(waitUntil([&] { return pulse->snapshot().connected; }));
    std::atomic<int> calls{0};
    auto play = pulse->play("Lumbra Test Tone", 2, sine(44100, 0.1f, &calls));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(waitUntil([&] { return calls.load() > 0; }));
    // What ends here is the PulseAudio object, not the server. The playback handle outlives it and
    // must report failure at once, which is why failed() is checked without waiting.
    pulse.reset();
    EXPECT_TRUE(play->failed());
    // With its owner gone, destroying the handle must not call the render function again. The
    // server still runs, so pactl can confirm that the stream has left it.
    const int after = calls.load();
    play.reset();
    EXPECT_EQ(calls.load(), after);
    EXPECT_TRUE(waitUntil([&] { return !session.pactl({"list", "sink-inputs"})->contains("Lumbra Test Tone"); }));
}

TEST(PulseAudio, SinkTransportFromItsProperties) {
    using P = QHash<QString, QString>;
    // The bus alone does not decide: a PCI card is built in unless its port, profile or
    // description points to HDMI or DisplayPort. Upper and lower case both count, as hdmi-output-0
    // and HDMI-stereo show. A sink without a bus or a known api or name is virtual, while a bus
    // that is not recognised gives 0.
    const struct {
        const char* what;
        QString name;
        QString port;
        P props;
        quint32 transport;
    } cases[] = {
        {"usb card", "alsa_output.usb-Foo", "analog-output", {{"device.bus", "usb"}}, PulseAudio::fourCC("usb ")},
        {"bluetooth bus", "bluez_sink.AA", "", {{"device.bus", "bluetooth"}}, PulseAudio::fourCC("blue")},
        {"bluez api without a bus", "bluez_output.AA", "", {{"device.api", "bluez5"}}, PulseAudio::fourCC("blue")},
        {"AirPlay", "raop_output.Kitchen", "", {}, PulseAudio::fourCC("airp")},
        {"hdmi port of the internal card",
         "alsa_output.pci-0000_00_1f.3",
         "hdmi-output-0",
         {{"device.bus", "pci"}},
         PulseAudio::fourCC("hdmi")},
        {"hdmi profile",
         "alsa_output.pci-0000_01_00.1",
         "",
         {{"device.bus", "pci"}, {"device.profile.name", "HDMI-stereo"}},
         PulseAudio::fourCC("hdmi")},
        {"speakers",
         "alsa_output.pci-0000_00_1f.3",
         "analog-output-speaker",
         {{"device.bus", "pci"}},
         PulseAudio::fourCC("bltn")},
        {"isa card", "alsa_output.isa", "", {{"device.bus", "isa"}}, PulseAudio::fourCC("bltn")},
        {"internal form factor",
         "alsa_output.x",
         "",
         {{"device.bus", "platform"}, {"device.form_factor", "internal"}},
         PulseAudio::fourCC("bltn")},
        {"DisplayPort by description",
         "alsa_output.pci-0000_01_00.1",
         "",
         {{"device.bus", "pci"}, {"device.description", "DisplayPort 1"}},
         PulseAudio::fourCC("dprt")},
        {"DisplayPort by profile",
         "alsa_output.pci-0000_01_00.1",
         "",
         {{"device.bus", "pci"}, {"device.profile.name", "output:stereo-dp-1"}},
         PulseAudio::fourCC("dprt")},
        {"null sink", "one", "", {{"device.class", "abstract"}}, PulseAudio::fourCC("virt")},
        {"no bus at all", "virtual", "", {}, PulseAudio::fourCC("virt")},
        {"another bus", "alsa_output.firewire", "", {{"device.bus", "firewire"}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PulseAudio::sinkTransport(c.name, c.port, c.props), c.transport) << c.what;
    // The code is four characters long, so the trailing space belongs to it and must survive the
    // way back. Zero stands for no transport and gives an empty text.
    EXPECT_EQ(PulseAudio::fourCCText(PulseAudio::fourCC("usb ")), "usb ");
    EXPECT_EQ(PulseAudio::fourCCText(0), "");
}

TEST_F(PeerPulseAudio, NullSinksAreVirtualAndTheCookieStaysForTheServerRun) {
    const PulseSnapshot s = pulse.snapshot();
    ASSERT_NE(s.sink("one"), nullptr);
    EXPECT_EQ(s.sink("one")->transport, PulseAudio::fourCC("virt"));
    EXPECT_NE(s.cookie, 0u);
    // Changing a volume forces a newer snapshot, so the cookies compared at the end come from two
    // different readings.
    ASSERT_TRUE(session.pactl({"set-sink-volume", "two", "40%"}));
    EXPECT_TRUE(waitUntil([&] { return std::abs(pulse.snapshot().sink("two")->volume - 0.4) < 0.01; }));
    EXPECT_EQ(pulse.snapshot().cookie, s.cookie);
}

TEST_F(PeerPulseAudio, StreamVolumesAreReadAndWritten) {
    auto tone = session.playTone("one", 440, 20.0);
    ASSERT_NE(tone, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !pulse.snapshot().playback.isEmpty(); }));
    const PulseStream s = pulse.snapshot().playback.first();
    // The tone has one channel, which the writes below depend on: a list of volumes must have as
    // many entries as the stream has channels.
    ASSERT_EQ(s.channels.size(), 1);
    EXPECT_EQ(s.channels.first(), PulseAudio::kNormVolume);
    EXPECT_DOUBLE_EQ(s.volume, 1.0);

    const auto w = await([&](auto done) { pulse.setStreamVolume(s.index, {PulseAudio::kNormVolume / 4}, done); });
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->accepted) << w->error.toStdString();
    // The write's answer can arrive before the snapshot shows the new volume, so this polls; the
    // test for an empty list keeps first() from being called on nothing.
    EXPECT_TRUE(waitUntil([&] {
        const auto p = pulse.snapshot().playback;
        return !p.isEmpty() && p.first().channels == QList<quint32>{PulseAudio::kNormVolume / 4};
    }));
    // The volume is the raw value divided by kNormVolume, so a quarter of it reads as 0.25.
    EXPECT_NEAR(pulse.snapshot().playback.first().volume, 0.25, 1e-9);

    // The last two rows name the existing stream, so it is the number of volumes, none or two for
    // one channel, that gets them refused.
    const struct {
        const char* what;
        quint32 index;
        QList<quint32> channels;
    } refused[] = {
        {"no such stream", s.index + 1000, {PulseAudio::kNormVolume}},
        {"no channels", s.index, {}},
        {"other channel count", s.index, {PulseAudio::kNormVolume, PulseAudio::kNormVolume}},
    };
    for (const auto& c : refused) {
        const auto r = await([&](auto done) { pulse.setStreamVolume(c.index, c.channels, done); });
        ASSERT_TRUE(r) << c.what;
        EXPECT_FALSE(r->accepted) << c.what;
        EXPECT_FALSE(r->error.isEmpty()) << c.what;
    }
    // Ends the player and waits for it, so the process is not still running when its handle is
    // destroyed.
    tone->kill();
    tone->waitForFinished();
}

TEST_F(PeerPulseAudio, AVolumeWeSetIsTakenOutOfTheServersStreamMemory) {
    // This module is the server's memory: it stores the volume of a stream and applies it to later
    // streams that it recognises as the same.
    ASSERT_TRUE(session.pactl({"load-module", "module-stream-restore"}));
    const auto first = [&]() -> std::optional<PulseStream> {
        const auto p = pulse.snapshot().playback;
        if (p.isEmpty() || p.first().channels.isEmpty()) return std::nullopt;
        return p.first();
    };
    // Each round starts a new stream and waits until it has left the snapshot, so the next round
    // cannot mistake the old stream for its own. A failed assertion inside leaves only this
    // lambda, not the whole test.
    const auto playThenStop = [&](const std::function<void(const PulseStream&)>& whilePlaying) {
        auto tone = session.playTone("one", 440, 30);
        ASSERT_TRUE(tone);
        ASSERT_TRUE(waitUntil([&] { return first().has_value(); }));
        whilePlaying(*first());
        tone->kill();
        tone->waitForFinished();
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().playback.isEmpty(); }));
    };
    const QList<quint32> half{PulseAudio::kNormVolume / 2};
    QStringList names;
    playThenStop([&](const PulseStream& s) {
        // The names under which the server remembers the stream are read while it plays, because
        // they are needed after it has gone.
        names = s.rememberedAs;
        const auto w = await([&](auto done) { pulse.setStreamVolume(s.index, half, done); });
        ASSERT_TRUE(w && w->accepted);
        ASSERT_TRUE(waitUntil([&] { return first() && first()->channels == half; }));
    });
    ASSERT_FALSE(names.isEmpty());
    // The server remembered it: the next stream of the program starts at half.
    playThenStop([&](const PulseStream& s) { EXPECT_EQ(s.channels, half); });

    std::optional<bool> reset;
    // Takes the volume expected in the memory and the one to put in its place. The memory holds
    // half, as expected, so it is replaced and the callback gets true; the next stream then starts
    // at full volume.
    pulse.resetRememberedVolume(names, half, {PulseAudio::kNormVolume}, [&](bool r) { reset = r; });
    ASSERT_TRUE(waitUntil([&] { return reset.has_value(); }));
    EXPECT_TRUE(*reset);
    playThenStop([&](const PulseStream& s) { EXPECT_EQ(s.channels, QList<quint32>{PulseAudio::kNormVolume}); });

    // A memory that holds another volume than ours is left alone.
    reset.reset();
    // By now the memory holds full volume, not the half expected here, so the quarter is not
    // written and the callback gets false.
    pulse.resetRememberedVolume(names, half, {PulseAudio::kNormVolume / 4}, [&](bool r) { reset = r; });
    ASSERT_TRUE(waitUntil([&] { return reset.has_value(); }));
    EXPECT_FALSE(*reset);
}
