#include "island/QuickSettingsTab.h"

QuickSettingsTab::QuickSettingsTab(QWidget* parent) : PlaceholderTab(Tab::QuickSettings, parent) {}
