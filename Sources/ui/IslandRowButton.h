#pragma once

#include "ui/StyledButton.h"

// A list row as a button: its content (laid out by the caller in the row's own layout) on a
// rounded highlight that shows under the pointer and brightens while pressed.
class IslandRowButton : public StyledButton {
    Q_OBJECT
public:
    explicit IslandRowButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double kRadius = 9;

protected:
    void paintEvent(QPaintEvent* event) override;
};
