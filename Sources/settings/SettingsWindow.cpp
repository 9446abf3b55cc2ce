#include "settings/SettingsWindow.h"

void SettingsWindow::show(std::optional<QString>) {}
