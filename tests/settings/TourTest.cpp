// The feature tour offscreen: its stops on the real island model, its keys, what it puts back.
#include "settings/Tour.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/Announcer.h"
#include "platform/x11/KeyPanel.h"
#include "settings/SettingsData.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindow.h"
#include "settings/Sidebar.h"
#include "settings/TourCard.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the real announcer. Both lists grow together, so the same index in each belongs to
// the same announcement.
struct HeardAnnouncements : Announcer {
    QStringList texts;
    QList<Priority> priorities;
    void announce(const QString& text, Priority priority) override {
        texts << text;
        priorities << priority;
    }
};

// The hooks capture this fixture and the announcer is one of its members, so TearDown takes both
// out before the fixture goes. The island model and the settings window are shared by all tests,
// so SetUp first unpins, shows and closes the island and hides the window.
class TourTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingDefaults();
        SettingsHooks::Hooks hooks;
        // Each call is kept in order, so a test can tell a single removal of the zones from a
        // repeated one.
        hooks.snapZones = [this](bool shown) { zones << shown; };
        hooks.showWheel = [this] { ++wheels; };
        SettingsHooks::install(hooks);
        m.setPinned(false);
        m.setHidden(false);
        m.close();
        if (SettingsMainWindow* w = SettingsWindow::window()) w->hide();
        Announcer::install(&heard);
    }
    void TearDown() override {
        // Ends a tour that a test left running while the hooks and the announcer are still
        // installed, so its last calls reach them.
        if (Tour::running()) Tour::finish();
        Announcer::install(nullptr);
        SettingsHooks::install({});
        // Runs what is still queued now, so that it does not land in the next test.
        QCoreApplication::processEvents();
    }
    // Sends the key to the tour panel unless another widget is given. Key_Enter is the keypad's
    // key, unlike Key_Return, so it carries the keypad modifier as a real press would.
    static void press(Qt::Key key, QWidget* to = nullptr) {
        QTest::keyClick(to ? to : Tour::panel(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    static TourCard* card() { return Tour::card(); }
    static bool settingsShown() { return SettingsWindow::window() && SettingsWindow::window()->isVisible(); }

    NotchModel& m = NotchModel::shared();
    HeardAnnouncements heard;
    QList<bool> zones;
    int wheels = 0;
};

} // namespace

TEST_F(TourTest, TheStopsOpenTheIslandTheirTabAndTheirPane) {
    ASSERT_EQ(Tour::stops().size(), 14);
    Tour::start();
    ASSERT_TRUE(Tour::running());
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const Tour::Stop& stop = Tour::stops()[i];
        ASSERT_EQ(Tour::shown(), std::optional<int>(i));
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(card()->index(), i);
        // The island is open exactly on the stops that name a tab, so moving to a stop without one
        // has to close it again.
        EXPECT_EQ(m.isOpen(), stop.tab.has_value());
        if (stop.tab) EXPECT_EQ(m.tab(), *stop.tab);
        if (stop.pane) {
            EXPECT_TRUE(settingsShown());
            EXPECT_EQ(SettingsState::shared().pane(), *stop.pane);
        }
        EXPECT_EQ(card()->hasPointer(), !stop.pane);
        // The panel is the card's size, centred on the island's screen.
        const QRect frame = Tour::panel()->geometry();
        EXPECT_EQ(frame.size(), card()->size());
        EXPECT_EQ(frame.width(), TourCard::kCardWidth + 2 * TourCard::kSide);
        QRectF screen = m.screen();
        if (screen.isEmpty()) screen = QGuiApplication::primaryScreen()->geometry();
        // QRect::center() rounds to whole pixels: a panel 488 px wide at x 716 has its centre at
        // 959, while the screen's is 960.
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
        EXPECT_TRUE(m.pinned());
        const QString main = card()->mainButton()->text();
        EXPECT_EQ(main, i == 0 ? "Start" : i == 13 ? "Done" : "Next");
        EXPECT_EQ(card()->backButton() != nullptr, i > 0);
        EXPECT_EQ(card()->skipButton() != nullptr, i < 13);
        // Each stop is read out once, at once, its title before its text.
        ASSERT_EQ(heard.texts.size(), i + 1);
        EXPECT_EQ(heard.texts.last(), stop.title + ". " + stop.text);
        EXPECT_EQ(heard.priorities.last(), Announcer::Priority::Assertive);
        // Four ways forward take turns: Right, Return, keypad Enter and a click. Stops 3, 7 and 11
        // are left by a click, and stop 13, the last, by Return.
        if (i % 4 == 3)
            QTest::mouseClick(card()->mainButton(), Qt::LeftButton); // the card goes while its button is clicked
        else
            press(i % 4 == 0 ? Qt::Key_Right : i % 4 == 1 ? Qt::Key_Return : Qt::Key_Enter);
    }
    // Past the last stop the tour ends.
    EXPECT_FALSE(Tour::running());
    EXPECT_FALSE(m.isOpen());
}

TEST_F(TourTest, KeysMoveOnlyFromTheTourPanel) {
    Tour::start();
    press(Qt::Key_Left); // the first stop has nothing before it
    EXPECT_EQ(Tour::shown(), std::optional<int>(0));
    press(Qt::Key_A);
    EXPECT_EQ(Tour::shown(), std::optional<int>(0));
    // Two steps forward and one back: 0, 1, 2, then 1.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    EXPECT_EQ(Tour::shown(), std::optional<int>(1));

    // Typing in the settings window's search is left to the search field.
    Tour::go(9);
    ASSERT_TRUE(settingsShown());
    QLineEdit* search = SettingsWindow::window()->findChild<Sidebar*>()->searchField();
    search->clear();
    QTest::keyClicks(search, "ab");
    // On the panel these two keys would move the tour on and end it; sent to the search field,
    // they leave it at stop 9.
    press(Qt::Key_Right, search);
    press(Qt::Key_Escape, search);
    EXPECT_EQ(search->text(), "ab");
    EXPECT_TRUE(Tour::running());
    EXPECT_EQ(Tour::shown(), std::optional<int>(9));
    search->clear();

    press(Qt::Key_Escape);
    EXPECT_FALSE(Tour::running());
}

TEST_F(TourTest, LeavingTheSnappingStopTakesTheZonesAwayEveryWay) {
    // Each way out is a function that runs only at leave(), so card() and the panel are looked up
    // while stop 8 is showing.
    const QList<std::pair<const char*, std::function<void()>>> exits = {
        {"next", [] { press(Qt::Key_Right); }},
        {"back", [] { press(Qt::Key_Left); }},
        {"skip", [] { card()->skipButton()->click(); }},
        {"escape", [] { press(Qt::Key_Escape); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        zones.clear();
        Tour::start();
        Tour::go(8);
        // Arriving at stop 8 shows the zones once; going there straight from the first stop asks
        // for nothing else.
        ASSERT_EQ(zones, QList<bool>{true});
        leave();
        EXPECT_EQ(zones, (QList<bool>{true, false}));
        // Next and back leave the tour running, skip and Escape end it. Finishing it here must not
        // take the zones away a second time, so the list stays at two entries.
        if (Tour::running()) Tour::finish();
        EXPECT_EQ(zones.size(), 2);
    }
}

TEST_F(TourTest, TheEndPutsBackWhatTheStartFound) {
    struct Case {
        const char* name;
        bool pinned;
        bool hidden;
        bool settingsOpen;
    };
    const QList<Case> cases = {
        {"plain", false, false, false},
        {"pinned", true, false, false},
        {"hidden island", false, true, false},
        {"settings already open", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.setPinned(c.pinned);
        m.setHidden(c.hidden);
        // An earlier case or test may have left the window showing, so a case that wants it closed
        // has to hide it.
        if (c.settingsOpen)
            SettingsWindow::show(QStringLiteral("general"));
        else if (SettingsWindow::window())
            SettingsWindow::window()->hide();
        Tour::start();
        // Whatever the case set, a running tour has the island showing and pinned.
        EXPECT_FALSE(m.hidden());
        EXPECT_TRUE(m.pinned());
        Tour::go(12); // opens Settings on Behavior
        EXPECT_TRUE(settingsShown());
        Tour::finish();
        EXPECT_EQ(m.pinned(), c.pinned);
        EXPECT_FALSE(m.hidden()); // a hidden island is left showing
        EXPECT_FALSE(m.isOpen());
        // Settings opened by the tour is closed again, while a window that was already open stays.
        EXPECT_EQ(settingsShown(), c.settingsOpen);
        // A late step after the end does nothing.
        Tour::go(3);
        EXPECT_FALSE(Tour::running());
        EXPECT_FALSE(m.isOpen());
    }
    // The last case leaves the window open on purpose, so it is hidden here.
    if (SettingsWindow::window()) SettingsWindow::window()->hide();
}

TEST_F(TourTest, StartingAgainOnlyBringsTheRunningTourForward) {
    Tour::start();
    Tour::go(4);
    // Kept to compare below: starting again has to reuse the same panel and stay at stop 4, not
    // begin anew.
    KeyPanel* panel = Tour::panel();
    Tour::start();
    EXPECT_EQ(Tour::shown(), std::optional<int>(4));
    EXPECT_EQ(Tour::panel(), panel);
}

TEST_F(TourTest, OnlyTheFirstLaunchStartsItAndOnlyAfterTheDelay) {
    ScopedManualClock clock;
    Defaults& d = Defaults::shared();
    // Without this entry the call below counts as a first launch.
    d.remove("tour.seen");
    Tour::startIfFirstLaunch();
    // Stops a tenth of a second short of the delay; the second advance covers the rest, so the
    // tour may start only then.
    clock.clock.advance(Tour::kFirstLaunchDelay - 0.1);
    EXPECT_FALSE(Tour::running());
    clock.clock.advance(0.1);
    EXPECT_TRUE(Tour::running());
    EXPECT_TRUE(d.boolValue("tour.seen")); // written at the start, so a skipped tour stays seen
    press(Qt::Key_Escape);

    // The setting is now written, so this call schedules nothing.
    Tour::startIfFirstLaunch();
    clock.clock.advance(10);
    EXPECT_FALSE(Tour::running());
}

TEST_F(TourTest, TheWheelStopTriesTheWheelOnlyWhenItIsOn) {
    Defaults& d = Defaults::shared();
    Tour::start();
    Tour::go(11);
    ASSERT_NE(card()->tryButton(), nullptr);
    EXPECT_EQ(card()->tryButton()->text(), "Show the Wheel");
    // The setting changes while the stop is already up, and the next click has to follow it.
    d.set("launcherWheel", true);
    card()->tryButton()->click();
    EXPECT_EQ(wheels, 1);
    // With the wheel off the same button opens Settings on the behavior pane instead, and the
    // wheel count stays at 1.
    d.set("launcherWheel", false);
    card()->tryButton()->click();
    EXPECT_EQ(wheels, 1);
    EXPECT_TRUE(settingsShown());
    EXPECT_EQ(SettingsState::shared().pane(), "behavior");
    d.remove("launcherWheel");
    Tour::finish();
}

// placement() works from its arguments alone, so screens of any size can be tested without a
// window.
TEST(TourPlacement, UnderTheIslandOrAboveTheBottomOfTheScreen) {
    struct Case {
        const char* name;
        QRectF screen;
        double island;
        bool pane;
        // When absent, the bottom of the whole screen is used instead.
        std::optional<QRectF> available;
        QRect expected;
    };
    const QSize card(488, 220);
    // The card is centred: (1920 - 488) / 2 = 716, and on the second screen 1920 + (1280 - 488) /
    // 2 = 2316. Without a pane it sits 10 px under the island: 32 + 10 = 42, or 500 + 10 = 510.
    // With a pane it ends 40 px above the bottom: 1040 - 40 - 220 = 780, or 1080 - 40 - 220 = 820
    // when no available area is given.
    const QList<Case> cases = {
        {"under the closed island", {0, 0, 1920, 1080}, 32, false, QRectF(0, 30, 1920, 1050), {716, 42, 488, 220}},
        {"under the open island", {0, 0, 1920, 1080}, 500, false, std::nullopt, {716, 510, 488, 220}},
        {"second screen", {1920, 0, 1280, 800}, 32, false, std::nullopt, {2316, 42, 488, 220}},
        {"pane above the panel at the bottom",
         {0, 0, 1920, 1080},
         32,
         true,
         QRectF(0, 0, 1920, 1040),
         {716, 780, 488, 220}},
        {"pane without a notch screen", {0, 0, 1920, 1080}, 32, true, std::nullopt, {716, 820, 488, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tour::placement(card, c.screen, c.island, c.pane, c.available), c.expected);
    }
}
