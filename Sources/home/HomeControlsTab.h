#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of home scenes run as shortcuts. Shows its placeholder until built.
class HomeControlsTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit HomeControlsTab(QWidget* parent = nullptr);
};
