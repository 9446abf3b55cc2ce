#pragma once

#include "ui/PlaceholderTab.h"

// The panel tab of the mirrored notifications. Shows its placeholder until built.
class NotificationsTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit NotificationsTab(QWidget* parent = nullptr);
};
