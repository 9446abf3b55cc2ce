#include "clipboard/ShelfTab.h"

ShelfTab::ShelfTab(QWidget* parent) : PlaceholderTab(Tab::Shelf, parent) {}
