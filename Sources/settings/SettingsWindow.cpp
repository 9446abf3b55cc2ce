/*
 * Makes the settings window on the first request and reuses it afterwards. The menu handlers and
 * the off-screen choice are read only when a window is made, so both must be set before the first
 * show().
 */
#include "settings/SettingsWindow.h"

#include "platform/files/Defaults.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsState.h"

#include <QPointer>
#include <QTimer>

namespace {

struct Shared {
    // Becomes null if the window is deleted, and the next show() then makes a new one.
    QPointer<SettingsMainWindow> window;
    AppMenu::Handlers handlers;
    bool offScreen = false;
};

Shared& shared() {
    static Shared s;
    return s;
}

void bringForward(SettingsMainWindow* w) {
    // Clears only the minimized bit, so a maximized window comes back maximized.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void SettingsWindow::show(std::optional<QString> pane) {
    SettingsState& state = SettingsState::shared();
    // Set before the window is made, so its view builds the requested pane at once instead of the
    // previous one first.
    if (pane) state.setPane(*pane);
    Shared& s = shared();
    if (!s.window) {
        s.window = new SettingsMainWindow(state, Defaults::shared(), s.handlers);
        if (s.offScreen) s.window->setAttribute(Qt::WA_DontShowOnScreen);
    }
    SettingsMainWindow* w = s.window;
    w->retitle();
    bringForward(w);
    // Once more after this turn: a window manager may only raise a window that is already mapped.
    QTimer::singleShot(0, w, [w] {
        w->raise();
        w->activateWindow();
    });
}

SettingsMainWindow* SettingsWindow::window() { return shared().window; }

SettingsView* SettingsWindow::view() { return shared().window ? shared().window->view() : nullptr; }

void SettingsWindow::setMenuHandlers(const AppMenu::Handlers& handlers) { shared().handlers = handlers; }

void SettingsWindow::renderOffScreen() { shared().offScreen = true; }
