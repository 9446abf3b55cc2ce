#include "core/Haptic.h"

#include "platform/files/Defaults.h"
#include "platform/x11/HapticPerformer.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

class Recorder : public HapticPerformer {
public:
    void perform(HapticPattern pattern) override { patterns << pattern; }
    QList<HapticPattern> patterns;
};

class HapticTest : public ::testing::Test {
protected:
    void SetUp() override {
        HapticPerformer::install(&recorder);
        Haptic::resetLastStep();
        d().set("haptics", true);
        d().set("haptics.sliders", true);
    }
    void TearDown() override { HapticPerformer::install(nullptr); }
    static Defaults& d() { return Defaults::shared(); }
    qsizetype taps() const { return recorder.patterns.size(); }
    Recorder recorder;
};

} // namespace

TEST_F(HapticTest, TapPatternByStrength) {
    struct Row {
        std::optional<QString> strength;
        HapticPattern pattern;
    };
    const QList<Row> rows = {
        {"Light", HapticPattern::Alignment}, {"Strong", HapticPattern::LevelChange},
        {"Medium", HapticPattern::Generic},  {std::nullopt, HapticPattern::Generic},
        {"light", HapticPattern::Generic},   {"Strong ", HapticPattern::Generic},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strength.value_or("<absent>").toStdString());
        if (r.strength)
            d().set("haptics.strength", *r.strength);
        else
            d().remove("haptics.strength");
        recorder.patterns.clear();
        Haptic::tap();
        EXPECT_EQ(recorder.patterns, QList<HapticPattern>{r.pattern});
    }
    d().set("haptics", false);
    recorder.patterns.clear();
    Haptic::tap();
    EXPECT_EQ(taps(), 0);
}

TEST_F(HapticTest, SliderTapsOncePerTenth) {
    EXPECT_EQ(Haptic::lastStep(), -1);
    Haptic::step(0.05);
    EXPECT_EQ(taps(), 1);
    Haptic::step(0.09);
    EXPECT_EQ(taps(), 1);
    Haptic::step(0.11);
    EXPECT_EQ(taps(), 2);
    EXPECT_EQ(Haptic::lastStep(), 1);

    Haptic::step(1.0);
    Haptic::step(1.7);
    EXPECT_EQ(taps(), 3);
    EXPECT_EQ(Haptic::lastStep(), 10);
    Haptic::step(std::nan(""));
    EXPECT_EQ(taps(), 3);
    Haptic::step(0.999);
    EXPECT_EQ(Haptic::lastStep(), 9);
    Haptic::step(-0.4); // negative counts as 0
    EXPECT_EQ(Haptic::lastStep(), 0);
    EXPECT_EQ(taps(), 5);
}

TEST_F(HapticTest, StepIsSharedAcrossSliders) {
    Haptic::step(0.3); // first slider
    EXPECT_EQ(taps(), 1);
    Haptic::step(0.3); // a second slider first reporting the same tenth
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(Haptic::lastStep(), 3);
}

TEST_F(HapticTest, SwitchesGateTapsAndTracking) {
    // Sliders on, haptics off: silent, but the step still follows the slider.
    d().set("haptics", false);
    Haptic::step(0.42);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(Haptic::lastStep(), 4);
    d().set("haptics", true);
    Haptic::step(0.45);
    EXPECT_EQ(taps(), 0); // same tenth as before

    // Sliders off: nothing at all, the step stands still.
    d().set("haptics.sliders", false);
    Haptic::step(0.8);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(Haptic::lastStep(), 4);
}
