#include "app/SettingsRegistrations.h"

#include "app/AppDelegate.h"
#include "app/NetworkRowRegistrations.h"
#include "app/SettingsActionRegistrations.h"
#include "app/SettingsControlsRegistrations.h"
#include "settings/SettingsWindow.h"

void registerSettingsWindow() {
    SettingsWindow::setMenuHandlers({
        [] { AppDelegate::delegate().showAbout(); },
        [] { AppDelegate::delegate().showSettings(); },
        [] { AppDelegate::delegate().showTour(); },
    });
    registerSettingsActions();
    // Each live row's view joins here as it is built: DynamicRows::add(id, maker).
    registerSettingsControls();
    registerNetworkRows();
}
