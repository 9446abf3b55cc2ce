#pragma once

// What the settings window is lent by the program: the menu items that reach the application
// (About, Settings…, Feature Tour…) and, as their views are built, the live rows by id.
void registerSettingsWindow();
