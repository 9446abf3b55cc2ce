#pragma once

#include "platform/files/Defaults.h"

#include <QWidget>
#include <optional>

class StatusText;

// The right end of a row that leads to another pane: the On/Off of its status setting, when it has
// one, then a chevron. The row itself takes the click.
class ToggleControl;

class NavigateTrailing : public QWidget {
    Q_OBJECT
public:
    explicit NavigateTrailing(const std::optional<QString>& statusKey, QWidget* parent = nullptr,
                              Defaults& store = Defaults::shared(), bool statusSwitch = false);

    StatusText* status() const { return m_status; }
    // The feature's switch where the status key is one; clicks beside it still open the pane.
    ToggleControl* toggle() const { return m_toggle; }

private:
    StatusText* m_status = nullptr;
    ToggleControl* m_toggle = nullptr;
};
