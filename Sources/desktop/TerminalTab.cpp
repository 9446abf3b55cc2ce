#include "desktop/TerminalTab.h"

TerminalTab::TerminalTab(QWidget* parent) : PlaceholderTab(Tab::Terminal, parent) {}
