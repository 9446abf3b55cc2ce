// The volume hover card over a stand-in audio state, and over the real model on a private server.
#include "island/VolumeHoverCard.h"

#include "core/NotchModel.h"
#include "media/AppVolumes.h"
#include "media/AudioDevices.h"
#include "media/AudioStandIn.h"
#include "media/BoostRow.h"
#include "media/VolumeBoost.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"
#include "support/PulseSession.h"
#include "ui/IslandSlider.h"
#include "ui/Look.h"
#include "ui/StatRow.h"
#include "ui/TextLine.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A press on the slider where `from` sits, dragged to where `to` sits, and let go.
void drag(IslandSlider* slider, double from, double to) {
    // The slider turns a value into an x position, which is rounded to a whole pixel. A drag
    // therefore lands close to the value asked for, not exactly on it.
    const auto at = [slider](double v) { return QPoint(int(std::lround(slider->position(v))), slider->height() / 2); };
    QTest::mousePress(slider, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(slider, at(to));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(to));
}

// Members are built from top to bottom and take the earlier ones by reference, so pulse, notch and
// defaults must stay above apps, and apps above boost.
struct Models {
    PulseAudio pulse;
    NotchModel notch;
    Defaults defaults{QString{}};
    AppVolumes apps{pulse, notch, defaults};
    VolumeBoost boost{defaults, apps, notch};
    // No sound server: the boost's tap covers no stream, so the row can show any level.
    bool idleTaps = [this] {
        // Runs as a member initialiser, which is why it has to come after boost. From here on each
        // tap the boost makes is an idle one that only carries the gain.
        boost.makeTap = [](AppTap::Selects, float gain) { return AppTap::idle(gain, "Lumbra Boost"); };
        return true;
    }();
};

} // namespace

TEST(VolumeHoverCard, ShowsTheStoredVolumeCutToAWholePercent) {
    Models m;
    AudioStandIn audio;
    VolumeHoverCard card(audio, m.boost);
    EXPECT_EQ(card.slider()->width(), VolumeHoverCard::kSliderWidth);
    EXPECT_EQ(card.boostRow()->width(), VolumeHoverCard::kBoostWidth);
    // The percentage is cut, not rounded: 0.999 shows 99% and 0.004 shows 0%. The slider keeps the
    // finer value.
    const std::pair<double, const char*> table[] = {{0.5, "50%"}, {0.004, "0%"}, {0.999, "99%"}, {1, "100%"}};
    for (const auto& [value, text] : table) {
        audio.setVolume(value);
        EXPECT_EQ(card.percent()->text(), text) << value;
        EXPECT_NEAR(card.slider()->value(), value, 0.001) << value;
    }
    // Muted, it still shows what the volume is.
    audio.setVolume(0.4);
    audio.setMuted(true);
    EXPECT_EQ(card.percent()->text(), "40%");
    EXPECT_NEAR(card.slider()->value(), 0.4, 0.001);
}

TEST(VolumeHoverCard, TheSliderSetsTheVolumeAndTheBoostRowFollowsTheBoost) {
    Models m;
    AudioStandIn audio;
    audio.setVolume(0.1);
    VolumeHoverCard card(audio, m.boost);
    card.show();
    // Lets pending show and layout events run, so the drag is worked out from the slider's settled
    // geometry.
    QCoreApplication::processEvents();
    drag(card.slider(), 0.1, 0.8);
    EXPECT_NEAR(audio.volume(), 0.8, 0.01);
    // Compared with the volume actually reached, since a pixel's difference could make it 79%
    // instead of 80%.
    EXPECT_EQ(card.percent()->text(), StatRow::percentText(audio.volume()));

    EXPECT_EQ(card.boostRow()->label()->text(), "Off");
    m.boost.set(2.0);
    EXPECT_EQ(card.boostRow()->label()->text(), "200%");
    EXPECT_EQ(card.boostRow()->label()->color(), Look::named(NamedColor::Orange));
    EXPECT_EQ(card.boostRow()->slider()->tint(), Look::named(NamedColor::Orange));
}

TEST(VolumeHoverCardPeer, DraggingUpFromZeroWhileMutedUnmutesTheOutput) {
    // Declared first so that it is destroyed last: the models let go of the server before the
    // session ends.
    PulseSession session;
    LUMBRA_REQUIRE_PULSE(session);
    ASSERT_TRUE(session.pactl({"set-sink-volume", "one", "0%"}));
    ASSERT_TRUE(session.pactl({"set-sink-mute", "one", "1"}));
    Models m;
    AudioDevices audio(m.pulse, m.notch, m.defaults);
    audio.start();
    // The model fills in asynchronously, and an output ID of 0 means no output is known yet.
    // Dragging before the mute has arrived would prove nothing about unmuting.
    ASSERT_TRUE(waitUntil([&] { return audio.outputID() != 0 && audio.muted(); })) << "never loaded";
    const auto controls = AudioControls::over(audio);
    VolumeHoverCard card(*controls, m.boost);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(card.percent()->text(), "0%");
    drag(card.slider(), 0.0, 0.6);
    ASSERT_TRUE(waitUntil([&] { return !audio.muted() && audio.volume() > 0.5; })) << "still muted or silent";
    // Asks the server itself, so a model that only believes it has unmuted does not pass. If pactl
    // fails, the empty text fails the check too.
    EXPECT_TRUE(session.pactl({"get-sink-mute", "one"}).value_or(QString()).contains("no"));
    EXPECT_EQ(card.percent()->text(), StatRow::percentText(audio.volume()));
}
