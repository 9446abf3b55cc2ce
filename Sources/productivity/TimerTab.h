#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the countdown, focus sessions and the stopwatch. Shows its placeholder until built.
class TimerTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit TimerTab(QWidget* parent = nullptr);
};
