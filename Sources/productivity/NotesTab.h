#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of quick notes. Shows its placeholder until built.
class NotesTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit NotesTab(QWidget* parent = nullptr);
};
