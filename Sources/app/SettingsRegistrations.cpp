#include "app/SettingsRegistrations.h"

#include "app/AppDelegate.h"
#include "settings/SettingsWindow.h"

void registerSettingsWindow() {
    SettingsWindow::setMenuHandlers({
        [] { AppDelegate::delegate().showAbout(); },
        [] { AppDelegate::delegate().showSettings(); },
        [] { AppDelegate::delegate().showTour(); },
    });
}
