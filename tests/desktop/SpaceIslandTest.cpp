// The space-change island: the rule over a scripted source and virtual time, and the window
// manager's desktop switch on a private X server.
#include "desktop/SpaceIsland.h"

#include "monitors/Spaces.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Puts the rule on virtual time and a scripted source. The settings, the HUD and the source are
// process-wide, so SetUp resets the first two and each test installs its own source.
struct SpaceIslandRule : ::testing::Test {
    ScopedManualClock clock;
    void SetUp() override {
        registerSettingDefaults();
        Defaults::shared().set("spaces.island", true);
        // A HUD left by an earlier test would otherwise pass for this test's result.
        NotchModel::shared().setHUD(std::nullopt);
    }
    // The four callbacks give the number of desktops, whether the current one is full screen, its
    // name and the application's name. The values are captured by copy, because the source is
    // called after this function has returned.
    static void source(int count, bool fullScreen, std::optional<QString> app = std::nullopt) {
        SpaceIsland::setSource({[count] { return count; }, [fullScreen] { return fullScreen; },
                                [] { return QStringLiteral("Desktop 2"); }, [app] { return app; }});
    }
    static std::optional<HUD> shown() { return NotchModel::shared().hud(); }
};

TEST_F(SpaceIslandRule, TheDesktopsNameAfterAMoment) {
    source(3, false);
    SpaceIsland::changed();
    clock.clock.advance(0.1);
    EXPECT_FALSE(shown()) << "the window manager is given time to settle";
    // 0.1 + 0.05 = 0.15 s: nothing shows at the first mark, and the name does at the second.
    clock.clock.advance(0.05);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->icon, "rectangle.on.rectangle");
    EXPECT_EQ(shown()->text, QString("Desktop 2"));
    EXPECT_FALSE(shown()->level.has_value());
    EXPECT_EQ(shown()->tint, QColor(Qt::white));
}

TEST_F(SpaceIslandRule, NothingWithOneDesktopOrTheSettingOff) {
    source(1, false);
    SpaceIsland::changed();
    clock.clock.advance(1);
    EXPECT_FALSE(shown()) << "one desktop";
    // Two desktops would be enough for the island, so this time the setting alone keeps it away.
    source(2, false);
    Defaults::shared().set("spaces.island", false);
    SpaceIsland::changed();
    clock.clock.advance(1);
    EXPECT_FALSE(shown()) << "setting off";
}

TEST_F(SpaceIslandRule, FullScreenNamesTheApplication) {
    source(2, true, QStringLiteral("Firefox"));
    SpaceIsland::changed();
    clock.clock.advance(0.15);
    // The virtual delay is over, but the application's name may arrive later, so this waits in
    // real time.
    ASSERT_TRUE(QTest::qWaitFor([] { return shown().has_value(); }, 5000));
    EXPECT_EQ(shown()->icon, "arrow.up.left.and.arrow.down.right");
    EXPECT_EQ(shown()->text, QString("Firefox"));
}

TEST(SpaceIslandHud, FullScreenWithoutANameSaysFullScreen) {
    // A missing name and an empty one must give the same text, and the desktop's name must not
    // appear in its place.
    for (const std::optional<QString>& app : {std::optional<QString>(), std::optional<QString>(QString())})
        EXPECT_EQ(SpaceIsland::hud(true, "Desktop", app).text, QString("Full Screen"));
    // Outside full screen the desktop's name wins, even when an application's name is known.
    EXPECT_EQ(SpaceIsland::hud(false, "Desktop 3", QString("Firefox")).text, QString("Desktop 3"));
}

TEST(SpaceIslandX11, SwitchingDesktopsFlashesTheName) { LUMBRA_RUN_IN_X11_CHILD("SpaceIslandX11.DISABLED_InsideX"); }

TEST(SpaceIslandX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    // Returns without a failure and prints a marker that says why nothing was tested.
    if (xdotool.isEmpty()) {
        std::printf("LUMBRA-SKIP: xdotool is not installed\n");
        return;
    }
    registerSettingDefaults();
    Defaults::shared().set("spaces.island", true);
    // With a single desktop the island stays away, so at least two are needed before a switch can
    // show anything.
    ASSERT_TRUE(QTest::qWaitFor([] { return Spaces::spaces().size() >= 2; }, 5000)) << "openbox has its desktops";
    SpaceIsland::setSource({[] { return int(Spaces::spaces().size()); }, [] { return Spaces::currentIsFullScreen(); },
                            [] { return Spaces::currentName(); }, [] { return std::optional<QString>(); }});
    // Started after the source is set, so the first switch already reads the real desktops.
    SpaceIsland::start();
    // xdotool counts desktops from 0, so index 1 is "Desktop 2".
    ASSERT_EQ(QProcess::execute(xdotool, {"set_desktop", "1"}), 0);
    // Polls in real time, as no manual clock is installed here. It compares the text, since the
    // HUD of the previous switch may still be showing.
    const auto shows = [](const char* text) {
        return QTest::qWaitFor(
            [text] {
                const auto& h = NotchModel::shared().hud();
                return h && h->text == QLatin1String(text);
            },
            5000);
    };
    EXPECT_TRUE(shows("Desktop 2"));
    ASSERT_EQ(QProcess::execute(xdotool, {"set_desktop", "0"}), 0);
    EXPECT_TRUE(shows("Desktop 1"));
}

} // namespace
