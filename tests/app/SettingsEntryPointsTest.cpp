// Every way into the settings window, through the real widgets and paths: each shows the one
// window on the pane it is meant to.
#include "app/AppDelegate.h"
#include "app/InputMonitors.h"
#include "app/MenuBarItem.h"
#include "app/SettingsRegistrations.h"
#include "core/Alerts.h"
#include "core/NotchModel.h"
#include "island/AllToolsTab.h"
#include "island/HeaderMenu.h"
#include "island/MoreActions.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/QuickSettingsTab.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindow.h"
#include "settings/Tour.h"
#include "support/ScriptedAlerts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Each test triggers one real control, menu item or event, then compares the static settings
// window with the expected pane id and title. The pane lives in the shared SettingsState, which
// outlasts a closed window, so several tests set it beforehand to tell a way in that keeps the
// last pane from one that picks its own. SetUp registers the defaults and then the window before
// each test.
class SettingsEntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        registerSettingDefaults();
        registerSettingsWindow();
    }
    // The window is up, in front, on that pane and titled after it.
    static void expectShown(const QString& pane, const QString& title) {
        SettingsMainWindow* w = SettingsWindow::window();
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // Qt counts a minimized window as visible, so the check above would not notice one.
        EXPECT_FALSE(w->isMinimized());
        EXPECT_EQ(SettingsState::shared().pane(), pane);
        EXPECT_EQ(w->windowTitle(), title);
    }
    static void hide() {
        if (SettingsWindow::window()) SettingsWindow::window()->close();
    }
};

} // namespace

TEST_F(SettingsEntryPoints, MoreActionsSettingsOpensTheLastPane) {
    QWidget host;
    QMenu* menu = HeaderMenu::build(MoreActions::entries({}), &host);
    QAction* settings = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Settings…") settings = a;
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    expectShown("general", "General");
    // Closed on another pane, it opens there again.
    SettingsState::shared().setPane("battery");
    // The pane was changed after the first opening, so the second trigger passes only if it reads
    // the shared state.
    hide();
    settings->trigger();
    expectShown("battery", "Battery & Fans");
}

TEST_F(SettingsEntryPoints, QuickSettingsAllSettings) {
    SettingsState::shared().setPane("home");
    QuickSettingsTab tab;
    tab.allSettingsButton()->click();
    expectShown("home", "Home");
}

TEST_F(SettingsEntryPoints, AllToolsMoreToolsOpensAllTools) {
    AllToolsTab tab;
    // No pane is set first, since this button has to choose its own.
    tab.moreTools()->click();
    expectShown("allTools", "All Tools");
}

TEST_F(SettingsEntryPoints, TheAskAITrayItemOpensAllTools) {
    MenuBarItem item("askAI", "bubble.left.and.bubble.right.fill", "Ask AI");
    auto* tray = item.findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    // Emitting the signal by hand stands in for a plain click, so no system tray is needed.
    emit tray->activated(QSystemTrayIcon::Trigger);
    expectShown("allTools", "All Tools");
}

TEST_F(SettingsEntryPoints, RightClickOnTheClosedIslandAndCtrlCommaInThePanel) {
    NotchModel model;
    NotchPanel panel(model);
    NotchPlacement::place(&panel, model);
    InputMonitors monitors(&panel, model);
    monitors.start();
    panel.show();
    SettingsState::shared().setPane("tabs");

    const QPointF at = model.hitRect().center();
    // The hit rectangle is in global coordinates, while the event also wants the position local to
    // the panel.
    QMouseEvent right(QEvent::MouseButtonPress, panel.mapFromGlobal(at.toPoint()), at, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(panel.windowHandle(), &right));
    expectShown("tabs", "Tabs");

    hide();
    // The right click was tried on the closed island; the shortcut needs it open.
    model.open(Tab::Home);
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::ControlModifier, ",");
    EXPECT_TRUE(QCoreApplication::sendEvent(panel.windowHandle(), &comma));
    expectShown("tabs", "Tabs");
}

TEST_F(SettingsEntryPoints, ALaterLaunchReopensIt) {
    AppDelegate delegate;
    EXPECT_FALSE(delegate.applicationShouldHandleReopen());
    expectShown("general", "General");
    hide();
    // With everything but face unlock paused, keeping it paused leads to the Face Unlock pane.
    Defaults::shared().set("faceUnlockOnly", true);
    {
        ScriptedAlerts alerts;
        // Button answers count up from 1000, so 1001 is the second button.
        alerts.otherwise = 1001;
        EXPECT_FALSE(delegate.applicationShouldHandleReopen());
    }
    expectShown("faceUnlock", "Face Unlock");
}

TEST_F(SettingsEntryPoints, TheMenuBarReachesTheApplication) {
    // The lambda below reads the menu bar through window(), so the window has to exist first.
    SettingsWindow::show(std::nullopt);
    const auto trigger = [](const QString& title) {
        for (QAction* menu : SettingsWindow::window()->menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == title) {
                    // Triggering a disabled action does nothing in Qt, so this names the cause
                    // before the pane check fails.
                    EXPECT_TRUE(a->isEnabled()) << title.toStdString();
                    a->trigger();
                    return;
                }
        ADD_FAILURE() << "no item " << title.toStdString();
    };
    trigger("About Lumbra");
    expectShown("about", "About");
    hide();
    trigger("Settings…");
    expectShown("about", "About");

    // The item starts the tour at its first stop.
    trigger("Feature Tour…");
    EXPECT_TRUE(Tour::running());
    EXPECT_EQ(Tour::shown(), std::optional<int>(0));
    // Checked while the tour still runs: starting it is enough to mark it as seen.
    EXPECT_TRUE(Defaults::shared().boolValue("tour.seen"));
    Tour::finish();
    EXPECT_FALSE(Tour::running());
    expectShown("about", "About");
}
