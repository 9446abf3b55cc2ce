#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of emoji search with the recent ones first. Shows its placeholder until built.
class EmojiTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit EmojiTab(QWidget* parent = nullptr);
};
