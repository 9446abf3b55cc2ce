#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the to-do list. Shows its placeholder until built.
class TodoTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit TodoTab(QWidget* parent = nullptr);
};
