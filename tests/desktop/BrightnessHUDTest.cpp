// The brightness popup's poll over a scripted backlight: which changes follow and flash, the quiet
// rule, a failed first reading and the one timer; and the quiet rule's own settings.
#include "desktop/BrightnessHUD.h"

#include "desktop/Popups.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Script {
    QList<std::optional<double>> readings; // consumed one per read; the last repeats
    QList<float> followed;
    QList<HUD> flashed;
    QList<double> seconds;
    bool quiet = false;

    BrightnessHUD::Poll::Hooks hooks() {
        return {[this] { return readings.size() > 1 ? readings.takeFirst() : readings.value(0); },
                [this](float v) { followed << v; }, [this] { return quiet; },
                [this](const HUD& h, double s) {
                    flashed << h;
                    seconds << s;
                }};
    }
};

TEST(BrightnessPoll, ChangesThatShow) {
    struct Case {
        const char* name;
        std::optional<double> start, next;
        bool quiet;
        bool follows;
        QString icon; // empty: no popup
    };
    const Case cases[] = {
        {"0.50 → 0.52 is too small", 0.50, 0.52, false, false, ""},
        {"0.50 → 0.53 shows", 0.50, 0.53, false, true, "sun.max.fill"},
        {"0.80 → 0.83 shows too", 0.80, 0.83, false, true, "sun.max.fill"},
        {"0.31 → 0.27 is dim", 0.31, 0.27, false, true, "sun.min.fill"},
        {"0.32 → 0.30 is too small", 0.32, 0.30, false, false, ""},
        {"0.40 → 0.30 is bright", 0.40, 0.30, false, true, "sun.max.fill"},
        {"quiet: follows, no popup", 0.50, 0.80, true, true, ""},
        {"failed first reading: nothing yet", std::nullopt, 0.80, false, false, ""},
    };
    for (const Case& c : cases) {
        Script s;
        s.readings = {c.start, c.next};
        s.quiet = c.quiet;
        BrightnessHUD::Poll poll(s.hooks());
        poll.sync(true);
        poll.check();
        EXPECT_EQ(!s.followed.isEmpty(), c.follows) << c.name;
        if (c.follows && !s.followed.isEmpty()) EXPECT_FLOAT_EQ(s.followed[0], float(*c.next)) << c.name;
        ASSERT_EQ(s.flashed.size(), c.icon.isEmpty() ? 0 : 1) << c.name;
        if (!c.icon.isEmpty()) {
            const HUD& h = s.flashed[0];
            EXPECT_EQ(h.icon, c.icon) << c.name;
            EXPECT_FALSE(h.text.has_value()) << c.name;
            ASSERT_TRUE(h.level.has_value()) << c.name;
            EXPECT_DOUBLE_EQ(*h.level, *c.next) << c.name;
            EXPECT_DOUBLE_EQ(s.seconds[0], 1.5) << c.name;
            EXPECT_NE(h.tint, QColor(Qt::white)) << c.name << ": the popup is tinted yellow";
        }
        EXPECT_EQ(poll.last(), c.next) << c.name << ": every reading is kept, shown or not";
    }
}

TEST(BrightnessPoll, AFailedFirstReadingShowsTheNextChange) {
    Script s;
    s.readings = {std::nullopt, 0.5, 0.53};
    BrightnessHUD::Poll poll(s.hooks());
    poll.sync(true);
    EXPECT_FALSE(poll.last().has_value());
    poll.check();
    EXPECT_TRUE(s.flashed.isEmpty());
    poll.check();
    ASSERT_EQ(s.flashed.size(), 1);
    EXPECT_DOUBLE_EQ(*s.flashed[0].level, 0.53);
}

TEST(BrightnessPoll, AFailedReadSkipsThePollAndKeepsTheLast) {
    Script s;
    s.readings = {0.5, std::nullopt, 0.6};
    BrightnessHUD::Poll poll(s.hooks());
    poll.sync(true);
    poll.check();
    EXPECT_EQ(poll.last(), 0.5);
    poll.check();
    EXPECT_EQ(s.flashed.size(), 1);
}

TEST(BrightnessPoll, SlowDriftNeverShows) {
    Script s;
    s.readings = {0.50, 0.52, 0.54, 0.56, 0.58};
    BrightnessHUD::Poll poll(s.hooks());
    poll.sync(true);
    for (int i = 0; i < 4; ++i) poll.check();
    EXPECT_TRUE(s.flashed.isEmpty());
    EXPECT_TRUE(s.followed.isEmpty());
}

TEST(BrightnessPoll, OneTimerThatPollsUntilStopped) {
    Script s;
    s.readings = {0.5};
    int reads = 0;
    auto hooks = s.hooks();
    hooks.read = [&reads] {
        ++reads;
        return std::optional(0.5);
    };
    BrightnessHUD::Poll poll(hooks);
    poll.sync(true);
    poll.sync(true);
    EXPECT_EQ(reads, 1) << "a second start neither reads again nor adds a timer";
    EXPECT_EQ(poll.findChildren<QTimer*>().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads >= 3; }, 5000)) << "the timer polls";
    poll.sync(false);
    EXPECT_FALSE(poll.running());
    EXPECT_TRUE(poll.findChildren<QTimer*>().isEmpty());
}

TEST(BrightnessPoll, ReportedChangesAreReadWithoutATimer) {
    Script s;
    s.readings = {0.5, 0.8};
    int reads = 0;
    auto hooks = s.hooks();
    const auto read = hooks.read;
    hooks.read = [&reads, read] {
        ++reads;
        return read();
    };
    hooks.reported = [] { return true; };
    BrightnessHUD::Poll poll(hooks);
    poll.sync(true);
    EXPECT_TRUE(poll.running());
    EXPECT_TRUE(poll.findChildren<QTimer*>().isEmpty()) << "nothing polls while the kernel reports changes";
    EXPECT_EQ(reads, 1);
    poll.check(); // a reported change
    ASSERT_EQ(s.flashed.size(), 1);
    EXPECT_DOUBLE_EQ(*s.flashed[0].level, 0.8);
    poll.sync(false);
    EXPECT_FALSE(poll.running());
}

TEST(Popups, QuietNeedsTheSettingAndAFocusMode) {
    registerSettingDefaults();
    Defaults& d = Defaults::shared();
    const std::tuple<bool, bool, bool> cases[] = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& [setting, focus, quiet] : cases) {
        d.set("hud.quietDuringFocus", setting);
        Popups::setFocusActive([focus = focus] { return focus; });
        EXPECT_EQ(Popups::quiet(), quiet) << setting << focus;
    }
    Popups::setFocusActive({});
    EXPECT_FALSE(Popups::quiet()) << "without a way to know, no focus mode is on";
}

} // namespace
