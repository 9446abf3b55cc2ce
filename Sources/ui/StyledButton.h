#pragma once

#include "ui/Look.h"

#include <QAbstractButton>

// What the island's button styles share: a button that paints itself and follows the pointer.
class StyledButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit StyledButton(QWidget* parent = nullptr);

    bool hovering() const { return m_hovering; }
    Look::ButtonState state() const { return {isDown(), m_hovering, isEnabled()}; }

protected:
    bool event(QEvent* event) override;

private:
    bool m_hovering = false;
};
