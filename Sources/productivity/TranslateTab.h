#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of text translation. Shows its placeholder until built.
class TranslateTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit TranslateTab(QWidget* parent = nullptr);
};
