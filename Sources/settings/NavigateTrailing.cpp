/*
 * Lays out one of three trailing ends, each closing with a chevron: a toggle when there is a key
 * and statusSwitch is set, a status text when there is only a key, and the bare chevron without
 * one. At most one of status() and toggle() is non-null.
 */
#include "settings/NavigateTrailing.h"

#include "settings/StatusText.h"
#include "settings/ToggleControl.h"
#include "ui/Look.h"
#include "ui/SymbolView.h"

#include <QHBoxLayout>

NavigateTrailing::NavigateTrailing(const std::optional<QString>& statusKey, QWidget* parent, Defaults& store,
                                   bool statusSwitch)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (statusKey && statusSwitch) {
        m_toggle = new ToggleControl(*statusKey, false, this, store);
        layout->addWidget(m_toggle, 0, Qt::AlignVCenter);
        // The switch takes its own clicks; the rest of the trailing side opens the pane.
        layout->addWidget(
            new SymbolView(QStringLiteral("chevron.right"), 13, Look::secondaryText(), QSize(10, 16), this), 0,
            Qt::AlignVCenter);
        // Returning here skips the attribute set at the end, which would keep mouse events from
        // the children too and leave the toggle dead to clicks.
        return;
    }
    if (statusKey) {
        m_status = new StatusText(*statusKey, this, store);
        layout->addWidget(m_status, 0, Qt::AlignVCenter);
    }
    layout->addWidget(new SymbolView(QStringLiteral("chevron.right"), 13, Look::secondaryText(), QSize(10, 16), this),
                      0, Qt::AlignVCenter);
    // Nothing in this form handles a click, so clicks fall through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
