#pragma once

#include "ui/PlaceholderTab.h"

#include <functional>

// The clipboard tab: the searchable history with pins and paste. Shows its placeholder until built.
class ClipboardTab : public PlaceholderTab {
    Q_OBJECT
public:
    // done runs after a clip was used (the menu-bar popup closes itself with it).
    explicit ClipboardTab(std::function<void()> done = {}, QWidget* parent = nullptr);

private:
    std::function<void()> m_done;
};
