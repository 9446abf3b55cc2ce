#pragma once

// What the settings rows are lent: the global shortcuts for the recorder, the notch panel's
// placement for the display picker, and the live rows of the About and Tabs panes.
void registerSettingsControls();
