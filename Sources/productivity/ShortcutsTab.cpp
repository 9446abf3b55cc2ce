/*
 * Passes Tab::Shortcuts to PlaceholderTab and adds nothing to it.
 */
#include "productivity/ShortcutsTab.h"

ShortcutsTab::ShortcutsTab(QWidget* parent) : PlaceholderTab(Tab::Shortcuts, parent) {}
