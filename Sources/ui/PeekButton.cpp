/*
 * Builds a 30 by 28 symbol button whose help serves as tooltip and accessible name; action must be
 * callable, as each click invokes it.
 */
#include "ui/PeekButton.h"

#include "core/Haptic.h"

PeekButton::PeekButton(const QString& icon, const QString& help, int size, std::function<void()> action,
                       QWidget* parent)
    : SymbolButton(icon, size, QSize(30, 28), parent) {
    setToolTip(help);
    setAccessibleName(help);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        Haptic::tap();
        action();
    });
}
