#pragma once

#include "core/Tab.h"
#include "platform/files/Defaults.h"

#include <QList>
#include <QWidget>

class SymbolButton;

// The panel's tabs in their order, one row each with an up and a down arrow. A move stores the
// names of every listed tab in the new order in "tabs.order"; tabs that are off are not listed and
// so not written, and a tab the stored text names twice is listed, and written, once.
class TabOrderRows : public QWidget {
    Q_OBJECT
public:
    explicit TabOrderRows(QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QList<Tab> tabs() const { return m_tabs; }
    void move(int index, int delta);
    SymbolButton* upButton(int index) const { return m_up.value(index); }
    SymbolButton* downButton(int index) const { return m_down.value(index); }

    // The tabs as listed for an order text: each once, at its first place.
    static QList<Tab> listed(const QString& order);
    // The text stored after moving the tab at index by delta; the list as it is when that leaves it.
    static QString moved(const QList<Tab>& tabs, int index, int delta);

private:
    void rebuild();
    Defaults& m_store;
    QList<Tab> m_tabs;
    QList<SymbolButton*> m_up;
    QList<SymbolButton*> m_down;
};
