/*
 * Tests the bar shown for a running call, first with a manual clock and no sound server, then
 * against a PulseAudio session whose microphone is muted both from outside and through the bar's
 * button. A bar is built from a call record, an AudioDevices and a Calls; the fixtures own the
 * last two, so they outlive the bars made in the test bodies.
 */
#include "media/CallBar.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "media/AudioDevices.h"
#include "platform/audio/PulseAudio.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/PulseSession.h"
#include "support/RecordingApplications.h"
#include "ui/IslandButton.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class CallBarTest : public ::testing::Test {
protected:
    // The body runs after all the members are built, so the server address applies to connections
    // opened later; this fixture does not start the audio devices.
    CallBarTest() : defaults(QString{}), calls(defaults), audio(pulse, notch, defaults) {
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    }
    // 754 seconds ago is 12 minutes 34 seconds, and the manual clock keeps that exact until a test
    // advances it.
    Calls::Call zoom() const { return {"Zoom", "us.zoom.xos", now().addSecs(-754)}; }
    // Declared first, so the manual clock is in place before the other members are built and goes
    // away after them.
    ScopedManualClock time;
    Defaults defaults;
    Calls calls;
    PulseAudio pulse;
    NotchModel notch;
    AudioDevices audio;
};

} // namespace

TEST_F(CallBarTest, ShowsTheCallItsRunningTimeAndTheMicrophoneState) {
    CallBar bar(zoom(), audio, calls);
    EXPECT_EQ(bar.title(), "Zoom call");
    EXPECT_EQ(bar.accessibleName(), "Zoom call");
    EXPECT_EQ(bar.elapsed(), "12:34");
    // 754.2 s counts as 755, which is 12:35; the hour added next makes 4355 s, shown as 1:12:35.
    time.clock.advance(0.2);
    EXPECT_EQ(bar.elapsed(), "12:35") << "seconds round up";
    time.clock.advance(3600);
    EXPECT_EQ(bar.elapsed(), "1:12:35");
    EXPECT_EQ(bar.micButton()->text(), "Mute");
    EXPECT_EQ(bar.micButton()->symbol(), "mic.fill");
    EXPECT_EQ(bar.micButton()->labelColor(), NamedColors::color(NamedColor::Gray));
    EXPECT_EQ(bar.showButton()->text(), "Show");
    EXPECT_EQ(bar.sizeHint().height(), CallBar::kHeight);
}

TEST_F(CallBarTest, TicksOnlyWhileOnScreen) {
    CallBar bar(zoom(), audio, calls);
    EXPECT_FALSE(bar.ticking());
    bar.resize(600, CallBar::kHeight);
    bar.show();
    EXPECT_TRUE(bar.ticking());
    bar.hide();
    EXPECT_FALSE(bar.ticking());
}

TEST_F(CallBarTest, ShowBringsTheCallApplicationForwardAndTheMicButtonToggles) {
    calls.update(*Calls::match("us.zoom.xos"));
    RecordingApplications applications;
    CallBar bar(*calls.active(), audio, calls);
    bar.showButton()->click();
    // value(0) gives an empty string when nothing was opened, so a lost click fails the comparison
    // instead of reading past the end.
    const QString shown = applications.opened.value(0);
    EXPECT_EQ(shown, "us.zoom.xos");
    // No microphone here: the toggle says it could not.
    bar.micButton()->click();
    ASSERT_TRUE(notch.hud());
    EXPECT_EQ(notch.hud()->text, "Couldn't mute the microphone");
}

TEST_F(CallBarTest, DrawsOnAGreenBackgroundWithThePhoneWhenTheApplicationHasNoIcon) {
    CallBar bar(zoom(), audio, calls);
    bar.resize(620, CallBar::kHeight);
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // DrawChildren without the window background flag leaves the black fill beneath whatever the
    // bar paints itself.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (qEnvironmentVariableIsSet("LUMBRA_SAVE_RENDERS"))
        image.save(qEnvironmentVariable("LUMBRA_SAVE_RENDERS") + "/callbar.png");
    const QColor green = NamedColors::color(NamedColor::Green);
    const QColor edge = image.pixelColor(6, CallBar::kHeight / 2);
    // A 12 % tint over black leaves 0.12 of each channel of the green.
    EXPECT_NEAR(edge.greenF(), green.greenF() * 0.12, 0.02);
    EXPECT_NEAR(edge.redF(), green.redF() * 0.12, 0.02);
    // The title's white pixels lie right of the icon.
    int bright = 0;
    // Starts at x = 46 to leave the icon out; the dark tint stays far below the 0.8 lightness
    // limit.
    for (int x = 46; x < 140; ++x)
        for (int y = 0; y < CallBar::kHeight; ++y) bright += image.pixelColor(x, y).lightnessF() > 0.8;
    EXPECT_GT(bright, 10);
}

namespace {

class PeerCallBar : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        audio = std::make_unique<AudioDevices>(pulse, notch, Defaults::shared());
        audio->start();
        ASSERT_TRUE(waitUntil([&] { return audio->inputID() != 0; }));
    }
    PulseSession session;
    PulseAudio pulse;
    NotchModel notch;
    Defaults defaults{QString{}};
    Calls calls{defaults};
    // Last member, so it is destroyed before the PulseAudio and NotchModel it was given.
    std::unique_ptr<AudioDevices> audio;
};

} // namespace

TEST_F(PeerCallBar, TheMicButtonFollowsAndDrivesTheMicrophone) {
    CallBar bar({"Zoom", "us.zoom.xos", now()}, *audio, calls);
    ASSERT_TRUE(session.pactl({"set-source-mute", "mic", "1"}));
    ASSERT_TRUE(waitUntil([&] { return bar.micButton()->text() == "Unmute"; }));
    EXPECT_EQ(bar.micButton()->symbol(), "mic.slash.fill");
    EXPECT_EQ(bar.micButton()->labelColor(), NamedColors::color(NamedColor::Red));
    bar.micButton()->click();
    ASSERT_TRUE(waitUntil([&] { return bar.micButton()->text() == "Mute"; }));
    // Asks the server itself, which shows that the click muted nothing but the label would not be
    // enough: the source is really open again.
    EXPECT_TRUE(session.pactl({"get-source-mute", "mic"})->contains("no"));
}
