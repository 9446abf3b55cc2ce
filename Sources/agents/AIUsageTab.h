#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of coding-agent tokens, cost and limits per provider. Shows its placeholder until built.
class AIUsageTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit AIUsageTab(QWidget* parent = nullptr);
};
