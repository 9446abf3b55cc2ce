/*
 * Runs the notch model on a manual clock, so delays are crossed by advancing time instead of
 * sleeping. A test sets preferences, drives the model through calls such as flash, open, select
 * and close, then reads its state back. The model takes the pointer's place from a callback into
 * the fixture, which is how the menu tests decide whether the panel may close. Preferences,
 * playback, the countdown and the refresh counters are shared objects outside the model, so tests
 * switch activity off again or compare with an earlier count.
 */
#include "core/NotchModel.h"
#include "agents/AIUsage.h"
#include "core/Usage.h"
#include "media/NowPlaying.h"
#include "platform/files/Defaults.h"
#include "platform/x11/PanelFocus.h"
#include "quicktools/updates/Updates.h"
#include "timer/Countdown.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The clock is declared before the model, so it exists when the model is built and is destroyed
// after it. Keep that order.
class NotchModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QVariantMap defaults{{"notificationDuration", 3.0},
                             {"autoCollapse", true},
                             {"idleTimeout", 60.0},
                             {"openOnActivity", true},
                             {"defaultTab", "Previous Tab"}};
        // Each tab starts enabled under "tab." plus its raw name; DefaultTabRule switches
        // "tab.notes" off to see the fallback.
        for (Tab t : Tabs::allCases()) defaults.insert("tab." + Tabs::rawName(t), true);
        Defaults::shared().registerDefaults(defaults);
        // Reads the member at call time, so a test moves the pointer just by assigning to it.
        model.pointerLocation = [this] { return pointer; };
    }
    ScopedManualClock time;
    NotchModel model;
    // Far outside the 1512 × 982 screen used below: the pointer counts as off the island until a
    // test moves it.
    QPointF pointer{5000, 5000};
};

HUD text(const char* s) { return HUD::message("checkmark", s); }

} // namespace

// A is due to go at 3 s. B arrives at 1 s with the 3 s setting, so it is due at 4 s. The checks
// fall at 3.5 s, when only A's time is over, and at 4.1 s.
TEST_F(NotchModelTest, LaterHUDReplacesEarlierAndGetsItsOwnDuration) {
    const HUD a = text("A"), b = text("B");
    model.flash(a, 3);
    time.clock.advance(1);
    model.flash(b);
    ASSERT_TRUE(model.hud());
    EXPECT_EQ(*model.hud(), b);
    time.clock.advance(2.5); // A's expiry time passes: B stays
    EXPECT_TRUE(model.hud() && *model.hud() == b);
    time.clock.advance(0.6); // 3.1 s after B
    EXPECT_FALSE(model.hud());
}

// The second post at 1.5 s moves the end from 2 s to 3.5 s; the checks fall at 3 s and 3.6 s. Both
// posts carry the same id, so an expiry that compared ids alone would take the HUD down at 2 s.
TEST_F(NotchModelTest, SameHUDPostedTwiceRestartsItsDuration) {
    const HUD a = text("A");
    model.flash(a, 2);
    time.clock.advance(1.5);
    model.flash(a, 2);
    time.clock.advance(1.5);
    EXPECT_TRUE(model.hud());
    time.clock.advance(0.6);
    EXPECT_FALSE(model.hud());
}

// A finite duration above zero wins over the setting, up to 3600. Otherwise the setting applies,
// held between 1 and 3600. So 0.2 stays 0.2 when given, but becomes 1 when it comes from the
// setting.
TEST_F(NotchModelTest, HUDDurationRules) {
    struct Case {
        double setting;
        std::optional<double> given;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {3, std::nullopt, 3},   // default duration
        {0.2, std::nullopt, 1}, // at least one second by default
        {0.2, 0.2, 0.2},        // a given duration is used unchanged
        {3, 0.0, 3},            // zero counts as absent
        {3, -5.0, 3},           // negative counts as absent
        {3, std::nan(""), 3},   // not a number counts as absent
        {3, inf, 3},            // infinite counts as absent
        {3, 1e9, 3600},         // capped
        {1e12, std::nullopt, 3600},
    };
    for (const Case& c : cases) {
        Defaults::shared().set("notificationDuration", c.setting);
        // An absent duration prints as -1, a value no case passes.
        EXPECT_DOUBLE_EQ(NotchModel::hudDuration(c.given), c.expected)
            << "setting " << c.setting << " given " << (c.given ? *c.given : -1);
    }
}

TEST_F(NotchModelTest, OpenCloseSelectShowToggleHidden) {
    model.open(Tab::Clipboard);
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.tab(), Tab::Clipboard);
    model.show(HeaderPage::Battery);
    EXPECT_EQ(model.page(), HeaderPage::Battery);
    model.show(HeaderPage::Stats);
    EXPECT_EQ(model.page(), HeaderPage::Stats);
    // Showing the page that is already up takes it down; showing a different one, as from Battery
    // to Stats, replaces it.
    model.show(HeaderPage::Stats);
    EXPECT_FALSE(model.page());
    model.show(HeaderPage::Ports);
    model.select(Tab::Notes); // select clears the page and keeps the panel open
    EXPECT_EQ(model.tab(), Tab::Notes);
    EXPECT_FALSE(model.page());
    EXPECT_TRUE(model.isOpen());

    model.setShowOutputs(true);
    model.close();
    EXPECT_FALSE(model.isOpen());
    EXPECT_FALSE(model.showOutputs());
    EXPECT_EQ(model.tab(), Tab::Notes); // kept for "Previous Tab"
    const QDateTime closedAt = model.lastClosed();
    // Time has to move before the second close, or a rewritten closing time would equal the old
    // one.
    time.clock.advance(5);
    model.close(); // while closed: nothing
    EXPECT_EQ(model.lastClosed(), closedAt);

    model.open(Tab::Home);
    model.toggleHidden();
    EXPECT_TRUE(model.hidden());
    EXPECT_FALSE(model.isOpen());
    // Showing the island again does not bring back the panel that hiding closed.
    model.toggleHidden();
    EXPECT_FALSE(model.hidden());
    EXPECT_FALSE(model.isOpen());
}

// The block applies to open() without a tab; a named tab still opens. Opening Clipboard twice
// counts 2 even though the panel is already open, while select changes the tab without counting.
TEST_F(NotchModelTest, OpenCountsUsesAndNotificationsOnlyBlocksTheDefaultTab) {
    Defaults::shared().set("notificationsOnly", true);
    model.open();
    EXPECT_FALSE(model.isOpen());
    model.open(Tab::Clipboard);
    model.open(Tab::Clipboard);
    model.select(Tab::Notes);
    const QVariantMap counts = Defaults::shared().map(Usage::key(now()));
    EXPECT_EQ(counts.value("Opened Clipboard").toInt(), 2);
    EXPECT_FALSE(counts.contains("Opened Notes"));
}

// The counters belong to shared objects and may not start at zero, so only the growth is compared.
// Apps is reached by open and AI usage by select, to cover both ways in; the move to Home adds
// nothing.
TEST_F(NotchModelTest, OpeningOrSelectingAppsOrAIUsageRefreshesThem) {
    const int checks = Updates::shared().staleChecks();
    const int scans = AIUsage::shared().refreshRequests();
    model.open(Tab::Apps);
    model.select(Tab::AiUsage);
    model.select(Tab::Home);
    EXPECT_EQ(Updates::shared().staleChecks(), checks + 1);
    EXPECT_EQ(AIUsage::shared().refreshRequests(), scans + 1);
}

TEST_F(NotchModelTest, FocusRequestsReachThePanel) {
    struct Recorder : PanelFocus {
        int keys = 0, resigns = 0;
        void makeKey() override { ++keys; }
        void resignKey() override { ++resigns; }
    } recorder;
    PanelFocus::install(&recorder);
    model.open(Tab::Notes, true);
    model.close();
    model.open(Tab::Notes, false);
    // The recorder is a local, so it is uninstalled before it goes out of scope.
    PanelFocus::install(nullptr);
    EXPECT_EQ(recorder.keys, 1);
    EXPECT_EQ(recorder.resigns, 1);
}

// Each case looks at 59 s and 61 s, either side of the 60 s timeout. A timeout of 0 turns idle
// closing off, and so does a pinned panel or autoCollapse being off.
TEST_F(NotchModelTest, IdleCloseRules) {
    struct Case {
        double timeout;
        bool autoCollapse;
        bool pinned;
        bool closes;
    };
    const Case cases[] = {
        {60, true, false, true}, {0, true, false, false}, {60, false, false, false}, {60, true, true, false}};
    for (const Case& c : cases) {
        Defaults::shared().set("idleTimeout", c.timeout);
        Defaults::shared().set("autoCollapse", c.autoCollapse);
        model.setPinned(c.pinned);
        model.open(Tab::Home);
        time.clock.advance(59);
        model.tick();
        EXPECT_TRUE(model.isOpen());
        time.clock.advance(2);
        model.tick();
        EXPECT_EQ(!model.isOpen(), c.closes) << c.timeout << c.autoCollapse << c.pinned;
        // Cases that stay open are closed here, so the next one starts from a closed panel.
        model.close();
    }
}

TEST_F(NotchModelTest, CloseUnlessBusyWaitsForAnOpenMenu) {
    model.open(Tab::Home);
    model.setMenuOpen(true);
    model.closeUnlessBusy();
    EXPECT_TRUE(model.isOpen());
    time.clock.advance(0.5); // still open: re-checked
    EXPECT_TRUE(model.isOpen());
    model.setMenuOpen(false);
    time.clock.advance(0.5); // pointer outside: closes at the next re-check
    EXPECT_FALSE(model.isOpen());

    // With the pointer back on the island the re-check stops.
    model.setScreen(QRectF(0, 0, 1512, 982));
    model.open(Tab::Home);
    model.setMenuOpen(true);
    model.closeUnlessBusy();
    // On the island, which hangs from the screen's top centre: 756 is half of 1512.
    pointer = QPointF(756, 10);
    model.setMenuOpen(false);
    time.clock.advance(2);
    EXPECT_TRUE(model.isOpen());
}

TEST_F(NotchModelTest, ClosingAMenuWithThePointerOutsideCollapses) {
    // Needed for the real QMenu below to set menuOpen by being shown and hidden.
    model.watchMenus();
    model.open(Tab::Home);
    QMenu menu;
    menu.addAction("x");
    menu.show();
    EXPECT_TRUE(model.menuOpen());
    menu.hide();
    EXPECT_FALSE(model.menuOpen());
    time.clock.advance(0.39);
    EXPECT_TRUE(model.isOpen());
    time.clock.advance(0.02);
    EXPECT_FALSE(model.isOpen());
}

// Running music comes first, then a running timer, then the configured choice. The panel closes at
// 0 s: at 30 s the previous tab still wins, at 61 s the named one does. An unknown name gives
// Home, not the previous tab.
TEST_F(NotchModelTest, DefaultTabRule) {
    auto& d = Defaults::shared();
    // Previous tab while enabled, else home.
    model.open(Tab::Notes);
    model.close();
    EXPECT_EQ(model.defaultTab(), Tab::Notes);
    d.set("tab.notes", false);
    EXPECT_EQ(model.defaultTab(), Tab::Home);
    d.set("tab.notes", true);

    // A named tab once the panel has been closed a minute; the previous one before that.
    d.set("defaultTab", "Calculator");
    time.clock.advance(30);
    EXPECT_EQ(model.defaultTab(), Tab::Notes);
    time.clock.advance(31);
    EXPECT_EQ(model.defaultTab(), Tab::Calculator);
    d.set("defaultTab", "No Such Tab");
    EXPECT_EQ(model.defaultTab(), Tab::Home);

    // Music that plays wins, then a running timer; only with openOnActivity.
    NowPlaying::shared().setPlaying(true);
    EXPECT_EQ(model.defaultTab(), Tab::NowPlaying);
    // Music has to stop first, since it would hide the timer's turn.
    NowPlaying::shared().setPlaying(false);
    Countdown::shared().setRunning(true);
    EXPECT_EQ(model.defaultTab(), Tab::Timer);
    d.set("openOnActivity", false);
    EXPECT_EQ(model.defaultTab(), Tab::Home);
    // The countdown is shared, so it must not be left running for later tests.
    Countdown::shared().setRunning(false);
}

// The first two calls repeat the values a new model already has, unpinned and 185 × 32, and emit
// nothing. The next two each emit once.
TEST_F(NotchModelTest, SettersPublishOnlyRealChanges) {
    int changes = 0;
    QObject::connect(&model, &NotchModel::changed, [&] { ++changes; });
    model.setPinned(false);
    model.setNotch(QSizeF(185, 32));
    EXPECT_EQ(changes, 0);
    model.setPinned(true);
    model.setNotch(QSizeF(190, 24));
    EXPECT_EQ(changes, 2);
}

TEST_F(NotchModelTest, DismissTakesDownOnlyThatHUD) {
    const HUD a = text("A"), b = text("B");
    model.flash(a, 5);
    model.dismissHUD(a.id);
    EXPECT_FALSE(model.hud());
    model.flash(b, 5);
    model.dismissHUD(a.id); // an older HUD's click never removes a newer one
    ASSERT_TRUE(model.hud());
    EXPECT_EQ(*model.hud(), b);
    // B's own 5 s still run out: the dismissal aimed at A did not cancel them.
    time.clock.advance(6);
    EXPECT_FALSE(model.hud());
}
