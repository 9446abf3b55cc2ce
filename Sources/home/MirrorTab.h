#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the camera mirror. Shows its placeholder until built.
class MirrorTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit MirrorTab(QWidget* parent = nullptr);
};
