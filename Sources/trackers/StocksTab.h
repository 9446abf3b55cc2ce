#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the stock watch list. Shows its placeholder until built.
class StocksTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit StocksTab(QWidget* parent = nullptr);
};
