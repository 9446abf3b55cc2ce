#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the script prompter. Shows its placeholder until built.
class RolleoTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit RolleoTab(QWidget* parent = nullptr);
};
