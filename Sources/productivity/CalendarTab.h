#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the month grid and the day's agenda. Shows its placeholder until built.
class CalendarTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit CalendarTab(QWidget* parent = nullptr);
};
