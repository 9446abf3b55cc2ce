/*
 * Passes Tab::Search to PlaceholderTab and adds nothing to it.
 */
#include "productivity/SearchTab.h"

SearchTab::SearchTab(QWidget* parent) : PlaceholderTab(Tab::Search, parent) {}
