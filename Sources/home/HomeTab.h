#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the home dashboard: the user's grid of cards ("home.cards"). Shows its placeholder until built.
class HomeTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit HomeTab(QWidget* parent = nullptr);
};
