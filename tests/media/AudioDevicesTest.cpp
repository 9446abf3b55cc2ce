/*
 * Checks the model of outputs and microphones: its symbols and tints, its behaviour without a
 * server, and its round trips with a test sound server. Changes come from two sides, the model's
 * own setters and pactl acting as another program, and both show in the model only once the server
 * reports them. So the tests wait on the model before they check it. Popups are read from the
 * notch model and their lifetime is driven by a manual clock. The settings are the shared ones, so
 * a test that depends on one sets it first.
 */
#include "media/AudioDevices.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/PulseSession.h"
#include "ui/Symbols.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// pactl prints one percentage per channel, as in "front-left: 26214 / 40%"; the first is taken. A
// failed call or text without a percentage gives -1, which matches no expected level.
int firstPercent(const std::optional<QString>& pactlOutput) {
    static const QRegularExpression re("(\\d+)%");
    const auto m = re.match(pactlOutput.value_or(QString()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString hudText(const NotchModel& notch) { return notch.hud() && notch.hud()->text ? *notch.hud()->text : QString(); }

} // namespace

TEST(AudioDevicesPopup, SymbolsAndTintsByLevel) {
    struct Case {
        double level;
        bool muted;
        const char* symbol;
    };
    // Mute wins over the level, so 0.5 muted shows the slashed speaker. Pairs such as 0.33 and
    // 0.34 sit on either side of a change of symbol.
    const Case symbols[] = {{0, false, "speaker.slash.fill"},     {0.5, true, "speaker.slash.fill"},
                            {0.01, false, "speaker.wave.1.fill"}, {0.33, false, "speaker.wave.1.fill"},
                            {0.34, false, "speaker.wave.2.fill"}, {0.66, false, "speaker.wave.2.fill"},
                            {0.67, false, "speaker.wave.3.fill"}, {1, false, "speaker.wave.3.fill"}};
    for (const Case& c : symbols) {
        EXPECT_EQ(AudioDevices::volumeSymbol(c.level, c.muted), c.symbol) << c.level;
        // A symbol name is a plain string, so a misspelt one would still compile; it must also be
        // found in the symbol table.
        EXPECT_TRUE(Symbols::contains(c.symbol)) << c.symbol;
    }
    const QColor red = NamedColors::color(NamedColor::Red), orange = NamedColors::color(NamedColor::Orange),
                 green = NamedColors::color(NamedColor::Green);
    EXPECT_EQ(AudioDevices::levelTint(0.19, true), red);
    // The lower bounds are inclusive: 0.19 is red but 0.2 already orange, and 0.6 is green. With
    // the flag off, even 0.1 stays white.
    EXPECT_EQ(AudioDevices::levelTint(0.2, true), orange);
    EXPECT_EQ(AudioDevices::levelTint(0.59, true), orange);
    EXPECT_EQ(AudioDevices::levelTint(0.6, true), green);
    EXPECT_EQ(AudioDevices::levelTint(0.1, false), QColor(Qt::white));
}

TEST(AudioDevicesAlone, WithoutAServerNothingIsListedAndTheMicrophoneSaysItCouldNot) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    PulseAudio pulse;
    NotchModel notch;
    AudioDevices audio(pulse, notch, Defaults::shared());
    audio.start();
    EXPECT_TRUE(audio.devices().isEmpty());
    // 0 means no device, and "Output" is the name shown in its place.
    EXPECT_EQ(audio.outputID(), 0u);
    EXPECT_EQ(audio.name(), "Output");
    // Without an output both setters must be harmless and the volume must go on reading 0, not the
    // 0.5 asked for.
    audio.setVolume(0.5);
    audio.setMuted(true);
    EXPECT_EQ(audio.volume(), 0);
    // Unlike the volume setters, the microphone reports its failure, and the model does not claim
    // a mute that never took place.
    audio.toggleMic();
    EXPECT_EQ(hudText(notch), "Couldn't mute the microphone");
    EXPECT_EQ(notch.hud()->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_FALSE(audio.micMuted());
}

namespace {

class PeerAudioDevices : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        // Known levels are set before the model starts, so they are the first state it reads.
        // Later tests count on them: the output begins at 0.5 and the microphone returns to 30%.
        ASSERT_TRUE(session.pactl({"set-sink-volume", "one", "50%"}));
        ASSERT_TRUE(session.pactl({"set-source-volume", "mic", "30%"}));
        audio = std::make_unique<AudioDevices>(pulse, notch, Defaults::shared());
        audio->start();
        ASSERT_TRUE(waitUntil([&] { return audio->outputID() != 0 && audio->inputID() != 0; })) << "never loaded";
    }
    // Looks a device up by its description, such as "Three", not by the server's own name "three".
    // Null means not listed, which lets a test wait for a device to arrive.
    const AudioDevices::Device* find(const QString& name) const {
        for (const auto& d : audio->devices())
            if (d.name == name) return &d;
        return nullptr;
    }
    // Declared first, so the manual clock is in place before the other members are built and
    // outlasts them all.
    ScopedManualClock time;
    PulseSession session;
    PulseAudio pulse;
    NotchModel notch;
    std::unique_ptr<AudioDevices> audio;
};

} // namespace

TEST_F(PeerAudioDevices, DevicesAndDefaultsFollowTheServer) {
    QStringList outputs, inputs;
    // PulseAudio offers a monitor source for every sink; with "One" and "Two" present, only "Mic"
    // may be left among the inputs.
    for (const auto& d : audio->devices()) (d.output ? outputs : inputs) << d.name;
    EXPECT_EQ(outputs, (QStringList{"One", "Two"}));
    EXPECT_EQ(inputs, QStringList{"Mic"}) << "monitors are no input devices";
    EXPECT_EQ(audio->name(), "One");
    EXPECT_EQ(audio->outputID(), find("One")->id);
    EXPECT_EQ(audio->inputID(), find("Mic")->id);
    EXPECT_NEAR(audio->volume(), 0.5, 0.001);

    ASSERT_TRUE(session.pactl(
        {"load-module", "module-null-sink", "sink_name=three", "sink_properties=device.description=Three"}));
    ASSERT_TRUE(waitUntil([&] { return find("Three") != nullptr; }));
    ASSERT_TRUE(session.pactl({"set-default-sink", "three"}));
    EXPECT_TRUE(waitUntil([&] { return audio->name() == "Three"; }));
    ASSERT_TRUE(session.pactl({"set-default-source", "one.monitor"}));
    EXPECT_TRUE(waitUntil([&] { return audio->inputID() == 0; })) << "a monitor is no microphone";

    // Set through the model this time, by id; the server's own report then confirms that the
    // request arrived and was not merely shown locally.
    audio->setDefault(find("Two")->id);
    EXPECT_TRUE(waitUntil([&] { return audio->name() == "Two"; }));
    EXPECT_TRUE(session.pactl({"info"})->contains("Default Sink: two"));
}

TEST_F(PeerAudioDevices, VolumeAndMuteRoundTripAndRaisingUnmutes) {
    audio->setVolume(0.4);
    // The setter's effect comes back through the server, so pactl is asked only after the model
    // shows the new level.
    ASSERT_TRUE(waitUntil([&] { return std::abs(audio->volume() - 0.4) < 0.001; }));
    EXPECT_EQ(firstPercent(session.pactl({"get-sink-volume", "one"})), 40);
    audio->setMuted(true);
    ASSERT_TRUE(waitUntil([&] { return audio->muted(); }));
    EXPECT_TRUE(session.pactl({"get-sink-mute", "one"})->contains("yes"));
    audio->setVolume(0);
    ASSERT_TRUE(waitUntil([&] { return audio->volume() == 0; }));
    EXPECT_TRUE(audio->muted()) << "a volume of 0 keeps the mute";
    // No setMuted(false) is needed: a level above 0 lifts the mute together with the change of
    // volume.
    audio->setVolume(0.5);
    ASSERT_TRUE(waitUntil([&] { return !audio->muted() && std::abs(audio->volume() - 0.5) < 0.001; }));
    EXPECT_TRUE(session.pactl({"get-sink-mute", "one"})->contains("no"));
}

TEST_F(PeerAudioDevices, ThePopupShowsChangesFromOutsideOnly) {
    Defaults::shared().set("hud.volume", true);
    // Our own change shows nothing.
    audio->setVolume(0.3);
    ASSERT_TRUE(waitUntil([&] { return std::abs(audio->volume() - 0.3) < 0.001; }));
    EXPECT_FALSE(notch.hud());
    // The manual clock stands at the moment of our own change until it is moved. With 0.6 s gone
    // by, a change from outside is expected to show again.
    time.clock.advance(0.6);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList pactl;
        const char* symbol; // none: no popup
        double level;
    };
    // The cases run in order and build on one another. Muting shows level 0 though the volume
    // stays at 25%, which is why unmuting shows 0.25 again, and each arrange step undoes the
    // previous setting where needed.
    const Case cases[] = {
        {"from outside", [] {}, {"set-sink-volume", "one", "25%"}, "speaker.wave.1.fill", 0.25},
        {"muted from outside", [] {}, {"set-sink-mute", "one", "1"}, "speaker.slash.fill", 0},
        {"unmuted", [] {}, {"set-sink-mute", "one", "0"}, "speaker.wave.1.fill", 0.25},
        {"popups off",
         [] { Defaults::shared().set("hud.volume", false); },
         {"set-sink-volume", "one", "70%"},
         nullptr,
         0},
        {"quiet",
         [&] {
             Defaults::shared().set("hud.volume", true);
             audio->quiet = [] { return true; };
         },
         {"set-sink-volume", "one", "60%"},
         nullptr,
         0},
        {"panel open",
         [&] {
             audio->quiet = [] { return false; };
             notch.open(Tab::Home);
         },
         {"set-sink-volume", "one", "80%"},
         nullptr,
         0},
        {"closed again", [&] { notch.close(); }, {"set-sink-volume", "one", "90%"}, "speaker.wave.3.fill", 0.9},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Taken after arrange(), so anything that opening or closing the panel does to the popup
        // is not counted. With the clock standing still an earlier popup may remain, so the silent
        // cases compare with it and do not expect none.
        const auto before = notch.hud();
        const double volume = audio->volume();
        const bool muted = audio->muted();
        ASSERT_TRUE(session.pactl(c.pactl)) << c.what;
        // The model must have seen the change first; otherwise an unchanged popup would prove
        // nothing in the silent cases.
        ASSERT_TRUE(waitUntil([&] { return audio->volume() != volume || audio->muted() != muted; })) << c.what;
        if (!c.symbol) {
            EXPECT_EQ(notch.hud(), before) << c.what;
            continue;
        }
        ASSERT_TRUE(notch.hud() && notch.hud() != before) << c.what;
        EXPECT_EQ(notch.hud()->icon, c.symbol) << c.what;
        EXPECT_NEAR(notch.hud()->level.value_or(-1), c.level, 0.001) << c.what;
        EXPECT_FALSE(notch.hud()->text) << c.what;
    }
    // The popup leaves after 1.5 s.
    time.clock.advance(1.4);
    EXPECT_TRUE(notch.hud());
    time.clock.advance(0.2);
    EXPECT_FALSE(notch.hud());
}

TEST_F(PeerAudioDevices, TheMicrophoneMutesAndComesBackAtItsOwnLevel) {
    ASSERT_TRUE(waitUntil([&] { return !audio->micMuted(); }));
    audio->toggleMic();
    ASSERT_TRUE(waitUntil([&] { return hudText(notch) == "Microphone Muted"; }));
    EXPECT_TRUE(audio->micMuted());
    EXPECT_EQ(notch.hud()->icon, "mic.slash.fill");
    EXPECT_EQ(notch.hud()->tint, NamedColors::color(NamedColor::Red));
    EXPECT_TRUE(session.pactl({"get-source-mute", "mic"})->contains("yes"));
    audio->toggleMic();
    ASSERT_TRUE(waitUntil([&] { return hudText(notch) == "Microphone On"; }));
    EXPECT_FALSE(audio->micMuted());
    EXPECT_EQ(firstPercent(session.pactl({"get-source-volume", "mic"})), 30);

    // Brought to 0 elsewhere it reads muted; unmuting restores the level it had.
    ASSERT_TRUE(session.pactl({"set-source-volume", "mic", "0"}));
    // Level 0 reads as muted even though the source's mute switch was not touched, so toggling has
    // to restore the 30% seen earlier as well.
    ASSERT_TRUE(waitUntil([&] { return audio->micMuted(); }));
    audio->toggleMic();
    ASSERT_TRUE(waitUntil([&] { return !audio->micMuted(); }));
    EXPECT_EQ(hudText(notch), "Microphone On");
    EXPECT_EQ(firstPercent(session.pactl({"get-source-volume", "mic"})), 30);
}

TEST_F(PeerAudioDevices, AMicrophoneAtZeroWithNoKnownLevelComesBackAtThreeQuarters) {
    ASSERT_TRUE(session.pactl({"set-source-volume", "mic", "0"}));
    // Waits until the zero has reached the client. The second model then starts from 0 and has
    // never seen the 30%, which the fixture's own model has.
    ASSERT_TRUE(waitUntil([&] { return audio->micMuted(); }));
    // A popup model of its own keeps the second model's messages away from the fixture's.
    NotchModel other;
    AudioDevices fresh(pulse, other, Defaults::shared());
    fresh.start();
    ASSERT_TRUE(waitUntil([&] { return fresh.inputID() != 0 && fresh.micMuted(); }));
    fresh.toggleMic();
    ASSERT_TRUE(waitUntil([&] { return !fresh.micMuted(); }));
    EXPECT_EQ(firstPercent(session.pactl({"get-source-volume", "mic"})), 75);
}

TEST_F(PeerAudioDevices, ARefusedMicrophoneWriteSaysSoInsteadOfMuted) {
    // pactl prints the new module's index, which is kept to unload it later; trimmed() removes the
    // line break.
    const auto module = session.pactl({"load-module", "module-null-source", "source_name=mic2", "description=Mic2"});
    ASSERT_TRUE(module);
    ASSERT_TRUE(session.pactl({"set-default-source", "mic2"}));
    ASSERT_TRUE(waitUntil([&] { return find("Mic2") && audio->inputID() == find("Mic2")->id; }));
    // The device goes while the main thread is busy, so the model still names it when it writes.
    ASSERT_TRUE(session.pactl({"unload-module", module->trimmed()}));
    // No wait may come between unloading and this call: handling events would let the model drop
    // the device, and the write would no longer go to a source that has vanished.
    audio->toggleMic();
    // Waits for whichever popup comes first, so a wrong "Microphone Muted" fails on its text just
    // below.
    ASSERT_TRUE(waitUntil([&] { return notch.hud().has_value(); }));
    EXPECT_EQ(hudText(notch), "Couldn't mute the microphone");
    EXPECT_EQ(notch.hud()->icon, "mic.fill");
    EXPECT_EQ(notch.hud()->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_FALSE(audio->micMuted());
}
