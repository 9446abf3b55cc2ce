#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the Focus modes. Shows its placeholder until built.
class FocusTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit FocusTab(QWidget* parent = nullptr);
};
