#include "island/QuickSettingsTab.h"

QuickSettingsTab::QuickSettingsTab(QWidget* parent) : QWidget(parent) {}
