#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the shelf: files parked on the notch, ready to be dragged out. Shows its placeholder until built.
class ShelfTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit ShelfTab(QWidget* parent = nullptr);
};
