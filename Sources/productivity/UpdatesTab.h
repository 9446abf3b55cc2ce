#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of applications and packages with updates waiting. Shows its placeholder until built.
class UpdatesTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit UpdatesTab(QWidget* parent = nullptr);
};
