#include "home/HomeControlsTab.h"

HomeControlsTab::HomeControlsTab(QWidget* parent) : PlaceholderTab(Tab::HomeKit, parent) {}
