#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of clicks, pointer travel and screen time per application. Shows its placeholder until built.
class ActivityTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit ActivityTab(QWidget* parent = nullptr);
};
