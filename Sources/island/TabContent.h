#pragma once

#include "core/Tab.h"
#include "trackers/FocusRow.h"

#include <QWidget>

// The open panel's body for one tab: exactly that tab's own view, nothing drawn around it. A new
// TabContent (and so a fresh tab view with fresh view state) is built whenever the tab changes.
class TabContent : public QWidget {
    Q_OBJECT
public:
    explicit TabContent(Tab tab, QWidget* parent = nullptr);

    Tab tab() const { return m_tab; }
    QWidget* view() const { return m_view; }

    // The view of a tab; every tab has its own.
    static QWidget* build(Tab tab, QWidget* parent = nullptr);

    // The shared shortcuts runner as the focus views use it.
    static FocusShortcuts focusShortcuts();

private:
    const Tab m_tab;
    QWidget* m_view;
};
