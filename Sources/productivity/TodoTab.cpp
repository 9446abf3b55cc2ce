#include "productivity/TodoTab.h"

TodoTab::TodoTab(QWidget* parent) : PlaceholderTab(Tab::Todo, parent) {}
