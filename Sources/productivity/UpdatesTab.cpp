/*
 * Passes Tab::Apps, not a name like the class's, to PlaceholderTab.
 */
#include "productivity/UpdatesTab.h"

UpdatesTab::UpdatesTab(QWidget* parent) : PlaceholderTab(Tab::Apps, parent) {}
