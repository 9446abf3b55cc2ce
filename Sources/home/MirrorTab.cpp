#include "home/MirrorTab.h"

MirrorTab::MirrorTab(QWidget* parent) : PlaceholderTab(Tab::Mirror, parent) {}
