#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the user's shortcuts, run by name. Shows its placeholder until built.
class ShortcutsTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit ShortcutsTab(QWidget* parent = nullptr);
};
