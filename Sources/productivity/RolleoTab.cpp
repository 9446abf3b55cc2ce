/*
 * Passes Tab::Rolleo to PlaceholderTab and adds nothing to it.
 */
#include "productivity/RolleoTab.h"

RolleoTab::RolleoTab(QWidget* parent) : PlaceholderTab(Tab::Rolleo, parent) {}
