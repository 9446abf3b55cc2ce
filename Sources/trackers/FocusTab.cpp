#include "trackers/FocusTab.h"

FocusTab::FocusTab(QWidget* parent) : PlaceholderTab(Tab::Focus, parent) {}
