#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of open reminders and a field for a new one. Shows its placeholder until built.
class RemindersTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit RemindersTab(QWidget* parent = nullptr);
};
