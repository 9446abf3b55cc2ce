#pragma once

#include "ui/SymbolButton.h"

#include <functional>

// The plain icon button of the hover peeks: a tap, then the action.
class PeekButton : public SymbolButton {
    Q_OBJECT
public:
    PeekButton(const QString& icon, const QString& help, int size, std::function<void()> action,
               QWidget* parent = nullptr);
};
