#pragma once

#include "island/PlaceholderTab.h"

// The quick-settings tab: toggles for common settings, "hideInFullScreen" among them while
// "qs.hideInFullScreen" is on. Shows its placeholder until built.
class QuickSettingsTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit QuickSettingsTab(QWidget* parent = nullptr);
};
