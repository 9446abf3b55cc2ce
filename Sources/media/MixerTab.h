#pragma once

#include "island/PlaceholderTab.h"

// The panel tab of the sound mixer: output, input, per-application volumes and the boost. Shows its placeholder until built.
class MixerTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit MixerTab(QWidget* parent = nullptr);
};
