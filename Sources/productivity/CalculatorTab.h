#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the calculator with its history. Shows its placeholder until built.
class CalculatorTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit CalculatorTab(QWidget* parent = nullptr);
};
