#pragma once

#include "settings/AppMenu.h"

#include <QString>
#include <optional>

class SettingsMainWindow;
class SettingsView;

// The one settings window, made at the first show and kept for the life of the program.
class SettingsWindow {
public:
    // Shows the pane with that id (none keeps the pane last shown; an id that names no pane shows
    // none) and brings the window to the front, titled after the pane.
    static void show(std::optional<QString> pane);
    // The window and its content; nullptr before the first show.
    static SettingsMainWindow* window();
    static SettingsView* view();

    // What the menu bar's About, Settings… and Feature Tour… do; set once at start, before the
    // first show.
    static void setMenuHandlers(const AppMenu::Handlers& handlers);
    // The window will be drawn without ever being mapped on a screen (the snapshot mode).
    static void renderOffScreen();
};
