#include "trackers/StocksTab.h"

StocksTab::StocksTab(QWidget* parent) : PlaceholderTab(Tab::Stocks, parent) {}
