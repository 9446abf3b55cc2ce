/*
 * Passes Tab::Launcher to PlaceholderTab and adds nothing to it.
 */
#include "productivity/LauncherTab.h"

LauncherTab::LauncherTab(QWidget* parent) : PlaceholderTab(Tab::Launcher, parent) {}
