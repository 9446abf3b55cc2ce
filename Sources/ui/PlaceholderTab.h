#pragma once

#include "core/Tab.h"

#include <QWidget>

// A tab body whose feature is not built yet: the tab's symbol and a line saying so, so the panel
// never shows an empty black body or pretends the feature works.
class PlaceholderTab : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderTab(Tab tab, QWidget* parent = nullptr);

    Tab tab() const { return m_tab; }
    static QString text(Tab tab);

private:
    Tab m_tab;
};
