#pragma once

#include "island/PlaceholderTab.h"

// The panel tab of every tool and tab in one grid. Shows its placeholder until built.
class AllToolsTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit AllToolsTab(QWidget* parent = nullptr);
};
