/*
 * Shows the tab order as rows and writes changes back as text. An arrow click goes to move(),
 * which stores the text that moved() builds from m_tabs and leaves the rows alone. The store's
 * change signal then brings the new order in, and rebuild() replaces the rows if the listed tabs
 * differ. So the stored text decides, and m_tabs mirrors what the rows show.
 */
#include "settings/TabOrderRows.h"

#include "core/NamedColor.h"
#include "settings/RowHeader.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace {
const QString kOrder = QStringLiteral("tabs.order");
}

QList<Tab> TabOrderRows::listed(const QString& order) {
    QList<Tab> list;
    QSet<Tab> seen;
    // The set drops repeats while the list keeps the order: A, B, A becomes A, B.
    for (Tab tab : Tabs::ordered(order))
        if (!seen.contains(tab)) {
            seen.insert(tab);
            list.append(tab);
        }
    return list;
}

QString TabOrderRows::moved(const QList<Tab>& tabs, int index, int delta) {
    QList<Tab> list = tabs;
    const int other = index + delta;
    // Swaps two entries and shifts nothing between them. Moving index 0 by -1 makes other -1, so
    // the list stays as it was.
    if (index >= 0 && index < list.size() && other >= 0 && other < list.size()) list.swapItemsAt(index, other);
    QStringList names;
    for (Tab tab : list) names << Tabs::rawName(tab);
    return names.join(QLatin1Char(','));
}

TabOrderRows::TabOrderRows(QWidget* parent, Defaults& store) : QWidget(parent), m_store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The list also follows the switches that turn tabs on and off.
    connect(&m_store, &Defaults::changed, this, [this] {
        // Changes to unrelated settings arrive here too; the comparison keeps them from replacing
        // every row.
        if (listed(m_store.stringOr(kOrder, Tabs::defaultOrderText())) != m_tabs) rebuild();
    });
    rebuild();
}

void TabOrderRows::move(int index, int delta) { m_store.set(kOrder, moved(m_tabs, index, delta)); }

void TabOrderRows::rebuild() {
    QLayout* column = layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        // A row's own button may be the one whose click got here.
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so the old row is hidden now to keep it from
            // showing among the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Emptied before the loop appends, so that entry i is again the button of row i.
    m_up.clear();
    m_down.clear();
    m_tabs = listed(m_store.stringOr(kOrder, Tabs::defaultOrderText()));
    const int n = int(m_tabs.size());
    for (int i = 0; i < n; ++i) {
        const Tab tab = m_tabs[i];
        Row row;
        row.icon = Tabs::icon(tab);
        row.color = Tabs::color(tab);
        row.title = Tabs::title(tab);
        auto* buttons = new QWidget;
        auto* h = new QHBoxLayout(buttons);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(14);
        auto* up = new SymbolButton(QStringLiteral("chevron.up"), 12, QSize(18, 18), buttons);
        auto* down = new SymbolButton(QStringLiteral("chevron.down"), 12, QSize(18, 18), buttons);
        up->setToolTip(QStringLiteral("Move up"));
        down->setToolTip(QStringLiteral("Move down"));
        up->setEnabled(i > 0);
        down->setEnabled(i < n - 1);
        // The captured index stays right because a changed order rebuilds all the rows with new
        // indices.
        connect(up, &QAbstractButton::clicked, this, [this, i] { move(i, -1); });
        connect(down, &QAbstractButton::clicked, this, [this, i] { move(i, 1); });
        h->addWidget(up);
        h->addWidget(down);
        m_up.append(up);
        m_down.append(down);
        auto* line = new QWidget(this);
        auto* padded = new QVBoxLayout(line);
        padded->setContentsMargins(SettingsLook::rowPadding());
        padded->addWidget(new RowHeader(row, false, buttons, line));
        column->addWidget(line);
        if (i < n - 1) column->addWidget(new SettingsDivider(Qt::Horizontal, SettingsLook::kDividerWithIcon, this));
    }
}
