// The home grid's sound cards: the focus sound's kind and Play / Stop over a stand-in output, and
// the output's volume and mute against a private sound server.
#include "core/NotchModel.h"
#include "media/AudioControls.h"
#include "media/AudioDevices.h"
#include "media/AudioStandIn.h"
#include "media/FocusSounds.h"
#include "media/FocusSoundsCard.h"
#include "media/SoundCard.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/PulseSession.h"
#include "ui/IslandButton.h"
#include "ui/IslandSlider.h"
#include "ui/SymbolButton.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An output that plays nothing and counts the streams it was asked for.
struct Streams {
    int opened = 0;
    // Goes up in play() and down in the stream's destructor, so it is the number of stream objects
    // that still exist.
    int live = 0;
};

class CountingEngine : public FocusEngine {
public:
    explicit CountingEngine(std::shared_ptr<Streams> s) : m_s(std::move(s)) {}
    double sampleRate() const override { return 48000; }
    // The render callback is dropped unused: no sample is ever produced, and a stream counts as
    // playing for as long as its owner keeps it.
    std::unique_ptr<Stream> play(double, PulseAudio::Render) override {
        ++m_s->opened;
        ++m_s->live;
        return std::make_unique<Counted>(m_s);
    }

private:
    struct Counted : Stream {
        explicit Counted(std::shared_ptr<Streams> s) : s(std::move(s)) {}
        // Letting go of the stream is what stops it; there is no separate stop call to count.
        ~Counted() override { --s->live; }
        bool failed() const override { return false; }
        std::shared_ptr<Streams> s;
    };
    // Shared with the test and the streams, so the counters stay valid in whatever order engine,
    // streams and test let go of them.
    std::shared_ptr<Streams> m_s;
};

// Takes the first percentage in the text, so "32768 / 50% / -18.06 dB" gives 50. A failed pactl
// call and a text without a percentage both give -1, which no expected volume comes near.
int firstPercent(const std::optional<QString>& pactlOutput) {
    static const QRegularExpression re("(\\d+)%");
    const auto m = re.match(pactlOutput.value_or(QString()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST(FocusSoundsCard, PlayStopsAndAnotherKindSwitchesWithoutStopping) {
    auto streams = std::make_shared<Streams>();
    FocusSounds fs(std::make_unique<CountingEngine>(streams));
    FocusSoundsCard card(fs);
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.title(), QString("Focus Sounds"));
    EXPECT_FALSE(card.hasAction());
    QStringList offered;
    for (int i = 0; i < card.picker()->count(); ++i) offered << card.picker()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Rain", "Brown Noise", "Wind", "Waves"}));
    EXPECT_EQ(card.picker()->currentText(), "Rain");
    EXPECT_EQ(card.playButton()->text(), "Play");

    QTest::mouseClick(card.playButton(), Qt::LeftButton);
    EXPECT_TRUE(fs.playing());
    EXPECT_EQ(card.playButton()->text(), "Stop");
    EXPECT_EQ(streams->live, 1);

    // Emitted by hand because Qt sends activated for a user's choice and not for
    // setCurrentIndex(). The signal alone leaves the picker's own index where it was.
    emit card.picker()->activated(card.picker()->findText("Wind"));
    EXPECT_EQ(fs.kind(), "Wind");
    EXPECT_TRUE(fs.playing()) << "switching keeps it playing";
    EXPECT_EQ(streams->opened, 2) << "restarted with the new kind";
    EXPECT_EQ(card.playButton()->text(), "Stop");

    fs.setKind("Waves"); // from elsewhere: the picker follows
    EXPECT_EQ(card.picker()->currentText(), "Waves");

    QTest::mouseClick(card.playButton(), Qt::LeftButton);
    EXPECT_FALSE(fs.playing());
    // Zero means that the streams replaced by a change of kind were released too, not just the
    // last one.
    EXPECT_EQ(streams->live, 0);
    EXPECT_EQ(card.playButton()->text(), "Play");
}

TEST(SoundCard, FollowsMuteAndVolumeAndNamesTheOutput) {
    // Counts what the card asks of the controls.
    struct Spy : AudioStandIn {
        QList<double> volumes;
        QList<bool> mutes;
        void setVolume(double v) override {
            volumes << v;
            AudioStandIn::setVolume(v);
        }
        void setMuted(bool m) override {
            mutes << m;
            AudioStandIn::setMuted(m);
        }
    } audio;
    // The empty callback is what leaves the card without an action; the fixture further down
    // passes a real one and expects hasAction() to be true.
    SoundCard card(audio, {});
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.title(), QString("Sound"));
    EXPECT_FALSE(card.hasAction());
    EXPECT_EQ(card.nameText(), "Output") << "no output device is known";
    // The 7 after the list picks the output by its id, and the card takes its name from the
    // matching entry.
    audio.setDevices({{7, "Speakers", true, false, "speakers", 0}}, 7, 0);
    EXPECT_EQ(card.nameText(), "Speakers");
    // The qualified calls go around the spy, so its lists hold just what the card asks for. Volume
    // comes before mute because a level above 0 lifts the mute; the other way round the output
    // would end up unmuted.
    audio.AudioStandIn::setVolume(0.3);
    audio.AudioStandIn::setMuted(true);
    EXPECT_EQ(card.muteButton()->symbol(), "speaker.slash.fill");
    EXPECT_NEAR(card.slider()->value(), 0.3, 0.001);

    IslandSlider* s = card.slider();
    // position() turns a value into an x coordinate. Rounding it to a whole pixel shifts the value
    // a little, which the 0.01 below allows for.
    const QPoint at(int(std::lround(s->position(0.6))), s->height() / 2);
    QTest::mousePress(s, Qt::LeftButton, {}, at);
    QTest::mouseRelease(s, Qt::LeftButton, {}, at);
    // Fatal, because last() needs a list that is not empty.
    ASSERT_FALSE(audio.volumes.isEmpty());
    EXPECT_NEAR(audio.volumes.last(), 0.6, 0.01);
    EXPECT_FALSE(audio.muted()) << "a level above 0 unmutes";
    EXPECT_EQ(card.muteButton()->symbol(), "speaker.wave.2.fill");
    EXPECT_TRUE(audio.mutes.isEmpty()) << "the unmute is the level's doing, not a second call";

    QTest::mouseClick(card.muteButton(), Qt::LeftButton);
    // The button asks for the opposite of the current state: the slider has just unmuted the
    // output, so the first click mutes and the second unmutes.
    EXPECT_EQ(audio.mutes, QList<bool>{true});
    QTest::mouseClick(card.muteButton(), Qt::LeftButton);
    EXPECT_EQ(audio.mutes, (QList<bool>{true, false}));
}

namespace {

// Runs the card on the real chain: a private server, the PulseAudio client, AudioDevices,
// AudioControls over it, and the card on top. The fields are declared in that order, so they are
// destroyed from the card down and none outlives what it was built on.
class PeerSoundCard : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        // Set before the devices load, so the slider has a known 0.5 to start from.
        ASSERT_TRUE(session.pactl({"set-sink-volume", "one", "50%"}));
        audio = std::make_unique<AudioDevices>(pulse, notch, Defaults::shared());
        audio->start();
        // An output id of 0 means that the device list has not arrived yet; a card built now would
        // have no output to name.
        ASSERT_TRUE(waitUntil([&] { return audio->outputID() != 0; })) << "never loaded";
        controls = AudioControls::over(*audio);
        card = std::make_unique<SoundCard>(*controls, [] {});
        card->resize(260, 152);
        card->show();
    }
    // A press on the track where the value sits, as a drag starts.
    void pressAt(double value) {
        IslandSlider* s = card->slider();
        const QPoint at(int(std::lround(s->position(value))), s->height() / 2);
        QTest::mousePress(s, Qt::LeftButton, {}, at);
        QTest::mouseRelease(s, Qt::LeftButton, {}, at);
    }
    ScopedManualClock time;
    PulseSession session;
    PulseAudio pulse;
    NotchModel notch;
    std::unique_ptr<AudioDevices> audio;
    std::unique_ptr<AudioControls> controls;
    std::unique_ptr<SoundCard> card;
};

} // namespace

TEST_F(PeerSoundCard, TheSliderSetsTheVolumeAndUnmutesAMutedOutput) {
    EXPECT_EQ(card->nameText(), "One");
    EXPECT_TRUE(card->hasAction());
    EXPECT_NEAR(card->slider()->value(), 0.5, 0.01);

    QTest::mouseClick(card->muteButton(), Qt::LeftButton);
    // The mute travels to the server and back, so the new state has to be waited for before the
    // symbol is compared.
    ASSERT_TRUE(waitUntil([&] { return audio->muted(); }));
    EXPECT_EQ(card->muteButton()->symbol(), "speaker.slash.fill");
    // Asks the server through pactl, so a mute that changed just the client's own view would fail
    // here.
    EXPECT_TRUE(session.pactl({"get-sink-mute", "one"})->contains("yes"));

    pressAt(0.8);
    ASSERT_TRUE(waitUntil([&] { return !audio->muted(); })) << "a level above 0 unmutes";
    EXPECT_TRUE(waitUntil([&] {
        // The pressed pixel may stand for slightly more or less than 0.8, so 79 to 81 percent
        // pass.
        return std::abs(firstPercent(session.pactl({"get-sink-volume", "one"})) - 80) <= 1;
    })) << qPrintable(session.pactl({"get-sink-volume", "one"}).value_or("?"));
    EXPECT_EQ(card->muteButton()->symbol(), "speaker.wave.2.fill");
    EXPECT_TRUE(session.pactl({"get-sink-mute", "one"})->contains("no"));

    QTest::mouseClick(card->muteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return audio->muted(); }));
    pressAt(0);
    // Waits for the volume and not the mute: the output is muted already, so a check of the mute
    // alone could pass before the press had any effect.
    ASSERT_TRUE(waitUntil([&] { return audio->volume() < 0.01; }));
    EXPECT_TRUE(audio->muted()) << "dragging to 0 keeps the mute";
}
