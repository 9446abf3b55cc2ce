#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of pinned applications, one click to open. Shows its placeholder until built.
class LauncherTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit LauncherTab(QWidget* parent = nullptr);
};
