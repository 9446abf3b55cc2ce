#pragma once

#include "island/HeaderButton.h"
#include "island/HeaderMenu.h"
#include "island/PillButton.h"

// The "…" header button: a menu of the tool buttons that did not fit the row, the extra actions that
// each have a "btn." switch, and the settings window.
class MoreActions : public HeaderButton {
    Q_OBJECT
public:
    explicit MoreActions(QWidget* parent = nullptr);

    QList<PillButton> overflow() const { return m_overflow; }
    void setOverflow(const QList<PillButton>& overflow) { m_overflow = overflow; }

    // The menu for these overflow buttons, with the current states and switches.
    static QList<HeaderMenuEntry> entries(const QList<PillButton>& overflow);

private:
    QList<PillButton> m_overflow;
};
