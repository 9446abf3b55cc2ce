#include "island/AllToolsTab.h"

AllToolsTab::AllToolsTab(QWidget* parent) : PlaceholderTab(Tab::AllTools, parent) {}
