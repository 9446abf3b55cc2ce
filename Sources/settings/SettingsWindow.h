#pragma once

#include <QString>
#include <optional>

// The settings window: every pane of the settings table with search and live rows. Not built yet.
class SettingsWindow {
public:
    // Opens the window on the pane with that id; none keeps the current pane.
    static void show(std::optional<QString> pane);
};
