#include "home/HomeTab.h"

HomeTab::HomeTab(QWidget* parent) : PlaceholderTab(Tab::Home, parent) {}
