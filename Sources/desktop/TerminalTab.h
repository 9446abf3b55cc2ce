#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of a terminal running the user's shell. Shows its placeholder until built.
class TerminalTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit TerminalTab(QWidget* parent = nullptr);
};
