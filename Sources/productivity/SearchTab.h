#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of quick search in the chosen engines. Shows its placeholder until built.
class SearchTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit SearchTab(QWidget* parent = nullptr);
};
