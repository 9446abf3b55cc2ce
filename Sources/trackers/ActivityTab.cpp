#include "trackers/ActivityTab.h"

ActivityTab::ActivityTab(QWidget* parent) : PlaceholderTab(Tab::Activity, parent) {}
