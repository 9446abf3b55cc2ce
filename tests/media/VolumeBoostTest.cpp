#include "media/VolumeBoost.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "media/AppVolumes.h"
#include "media/BoostRow.h"
#include "media/StreamGains.h"
#include "platform/audio/AudioProcesses.h"
#include "platform/audio/LimiterSink.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"
#include "support/PlaybackStreams.h"
#include "support/PulseSession.h"
#include "ui/TextLine.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
constexpr quint32 kNone = PlaybackStreams::kNone;
} // namespace

TEST(VolumeBoostLevel, FollowsTheStoredSetting) {
    const struct {
        const char* name;
        QVariant stored; // invalid: nothing stored
        double level;
    } cases[] = {
        {"absent", QVariant(), 1.0},
        {"number", 2.5, 2.5},
        {"text as reloaded from the file", QString("1.75"), 1.75},
        {"not a number", QString("loud"), 1.0},
        {"above the range", 7.0, 3.0},
        {"below the range", 0.4, 1.0},
    };
    for (const auto& c : cases) {
        Defaults d{QString{}};
        if (c.stored.isValid()) d.set("volumeBoost.level", c.stored);
        PulseAudio pulse;
        NotchModel notch;
        AppVolumes apps(pulse, notch, d);
        VolumeBoost boost(d, apps, notch);
        EXPECT_DOUBLE_EQ(boost.level(), c.level) << c.name;
        EXPECT_FALSE(boost.running()) << c.name;
    }
}

TEST(VolumeBoostLevel, WithoutAServerTheBoostSwitchesItselfOffAndSaysWhy) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    Defaults d{QString{}};
    PulseAudio pulse;
    pulse.start();
    NotchModel notch;
    AppVolumes apps(pulse, notch, d);
    VolumeBoost boost(d, apps, notch);
    QSignalSpy spy(&boost, &VolumeBoost::levelChanged);
    boost.set(2.0);
    EXPECT_DOUBLE_EQ(boost.level(), 1.0);
    EXPECT_DOUBLE_EQ(d.doubleValue("volumeBoost.level"), 1.0);
    EXPECT_FALSE(boost.running());
    ASSERT_TRUE(notch.hud() && notch.hud()->text);
    EXPECT_EQ(*notch.hud()->text, "Volume Boost needs a sound server with an output");
    EXPECT_EQ(notch.hud()->icon, "exclamationmark.triangle.fill");
    EXPECT_EQ(notch.hud()->tint, NamedColors::color(NamedColor::Orange));
    // There is no setting that would help, so the HUD offers none.
    EXPECT_FALSE(notch.hud()->action);
}

namespace {

class PeerVolumeBoost : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        pulse.start();
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
        apps = std::make_unique<AppVolumes>(pulse, notch, defaults);
        boost = std::make_unique<VolumeBoost>(defaults, *apps, notch);
        ASSERT_TRUE(waitUntil([&] { return apps->gains().ready(); }));
    }
    void TearDown() override {
        boost.reset();
        apps.reset();
    }

    // A tone; `asUs` makes its stream say it is this process's.
    std::pair<std::unique_ptr<QProcess>, quint32> tone(double hertz, bool asUs = false) {
        return PlaybackStreams::tone(session, pulse, hertz, asUs ? QCoreApplication::applicationPid() : 0);
    }
    bool becomes(quint32 index, double gain) const { return PlaybackStreams::becomes(pulse, index, gain); }
    bool stays(quint32 index, double gain) const { return PlaybackStreams::stays(pulse, index, gain); }

    PulseSession session;
    PulseAudio pulse;
    NotchModel notch;
    Defaults defaults{QString{}};
    std::unique_ptr<AppVolumes> apps;
    std::unique_ptr<VolumeBoost> boost;
};

} // namespace

TEST_F(PeerVolumeBoost, TheLevelIsClampedAndStored) {
    QSignalSpy spy(boost.get(), &VolumeBoost::levelChanged);
    boost->set(5);
    EXPECT_DOUBLE_EQ(boost->level(), 3.0);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("volumeBoost.level"), 3.0);
    EXPECT_TRUE(boost->running());
    boost->set(3);
    EXPECT_EQ(spy.count(), 1);

    boost->set(0.5);
    EXPECT_DOUBLE_EQ(boost->level(), 1.0);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("volumeBoost.level"), 1.0);
    EXPECT_FALSE(boost->running());
    boost->apply();
    EXPECT_DOUBLE_EQ(boost->level(), 1.0);

    boost->set(1.005);
    EXPECT_FALSE(boost->running());
    boost->set(1.006);
    EXPECT_TRUE(boost->running());
    EXPECT_FALSE(notch.hud());
}

TEST_F(PeerVolumeBoost, EverythingButOurOwnSoundIsRaisedAndComesBackWhenOff) {
    auto [other, theirs] = tone(440);
    auto [self, ours] = tone(660, true);
    ASSERT_NE(theirs, kNone);
    ASSERT_NE(ours, kNone);
    boost->set(1.5);
    EXPECT_TRUE(becomes(theirs, 1.5));
    boost->set(2.0);
    EXPECT_TRUE(becomes(theirs, 2.0));
    // A stream that starts while the boost is on is raised too.
    auto [late, next] = tone(880);
    ASSERT_NE(next, kNone);
    EXPECT_TRUE(becomes(next, 2.0));
    EXPECT_TRUE(stays(ours, 1.0));
    boost->set(1.0);
    EXPECT_TRUE(becomes(theirs, 1.0));
    EXPECT_TRUE(becomes(next, 1.0));
}

TEST_F(PeerVolumeBoost, AnApplicationWithALevelOfItsOwnIsNotBoostedOnTop) {
    auto [p, index] = tone(440);
    ASSERT_NE(index, kNone);
    boost->set(2.0);
    ASSERT_TRUE(becomes(index, 2.0));
    QString id;
    for (const PulseStream& s : pulse.snapshot().playback)
        if (s.index == index) id = AudioProcesses::identify(s);
    apps->set(0.5, {id, id, {}, {index}, {p->processId()}});
    EXPECT_TRUE(becomes(index, 0.5));
    EXPECT_TRUE(stays(index, 0.5));
    EXPECT_TRUE(boost->running());
    // Back at full volume it joins the boost again.
    apps->set(1.0, {id, id, {}, {index}, {p->processId()}});
    EXPECT_TRUE(becomes(index, 2.0));
}

// Boosted streams play through the limiter: a full-scale tone at 300 % stays under full scale at
// the output. Once the boost ends the stream has its own volume and its output back and the
// limiter is gone; the same when the program quits.
TEST_F(PeerVolumeBoost, ABoostedFullScaleToneStaysUnderFullScaleAndEverythingComesBack) {
    const auto limiterGone = [&] { return !pulse.snapshot().sink(LimiterSink::kSinkName); };
    for (const bool quitting : {false, true}) {
        auto [p, index] = PlaybackStreams::tone(session, pulse, 440, 0, 1.0);
        ASSERT_NE(index, kNone);
        boost->set(3.0);
        ASSERT_TRUE(becomes(index, 3.0));
        EXPECT_EQ(PlaybackStreams::sinkOf(pulse, index), LimiterSink::kSinkName) << "raised once it is on the limiter";
        EXPECT_FALSE(boost->unlimited());
        const auto peak = PlaybackStreams::loudest(pulse);
        ASSERT_TRUE(peak);
        EXPECT_LT(*peak, 0.95f);
        EXPECT_GT(*peak, 0.8f);

        if (quitting) {
            // Done before it returns: the program ends right after.
            EXPECT_TRUE(apps->gains().restoreAll(10000));
            const auto sinks = session.pactl({"list", "short", "sinks"});
            EXPECT_TRUE(sinks && !sinks->contains(LimiterSink::kSinkName));
            const auto inputs = session.pactl({"list", "short", "sink-inputs"}).value_or(QString());
            EXPECT_TRUE(inputs.contains(
                QRegularExpression(QString("^%1\\s+0\\s").arg(index), QRegularExpression::MultilineOption)))
                << "back on the first sink: " << inputs.toStdString();
        } else {
            boost->set(1.0);
        }
        EXPECT_TRUE(waitUntil([&] { return PlaybackStreams::sinkOf(pulse, index) == "one" && limiterGone(); }, 10000))
            << quitting;
        EXPECT_TRUE(becomes(index, 1.0)) << quitting;
        const auto modules = session.pactl({"list", "short", "modules"});
        EXPECT_TRUE(modules && !modules->contains("module-ladspa-sink")) << quitting;
    }
}

// Where the server cannot run the limiter, the boost still raises the streams and the row says
// the peaks are not held down.
TEST_F(PeerVolumeBoost, WithoutALimiterTheBoostStillWorksAndSaysSo) {
    StreamGains gains(pulse, QString(), nullptr, "no_such_limiter_1913");
    gains.start();
    ASSERT_TRUE(waitUntil([&] { return gains.ready(); }));
    AppVolumes own(gains, notch, defaults);
    VolumeBoost unlimited(defaults, own, notch);
    BoostRow row(unlimited, 12, QFont::Normal, IslandSlider::Size::Regular);
    row.resize(230, row.sizeHint().height());
    row.show();
    auto [p, index] = tone(440);
    ASSERT_NE(index, kNone);
    EXPECT_TRUE(row.note()->isHidden());
    unlimited.set(2.0);
    ASSERT_TRUE(becomes(index, 2.0));
    EXPECT_EQ(PlaybackStreams::sinkOf(pulse, index), "one");
    ASSERT_TRUE(waitUntil([&] { return unlimited.unlimited(); }));
    ASSERT_TRUE(waitUntil([&] { return row.note()->isVisible(); }));
    EXPECT_EQ(row.note()->text(), "Peaks aren't limited");
    EXPECT_EQ(row.note()->shownText(), row.note()->text()) << "the whole line fits the row";
    unlimited.set(1.0);
    EXPECT_TRUE(becomes(index, 1.0));
    EXPECT_TRUE(row.note()->isHidden());
}
