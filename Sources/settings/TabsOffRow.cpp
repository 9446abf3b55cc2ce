/*
 * Wraps one link row whose title carries the count of disabled tabs, and rewrites that title
 * whenever the store changes. The inner row lets the mouse through, so clicks land on this widget,
 * which then switches the settings state to the "allTools" pane.
 */
#include "settings/TabsOffRow.h"

#include "core/Tab.h"
#include "settings/RowHeader.h"
#include "settings/RowView.h"
#include "settings/SettingsState.h"
#include "ui/TextBlock.h"

#include <QMouseEvent>
#include <QVBoxLayout>

TabsOffRow::TabsOffRow(QWidget* parent, Defaults& store, SettingsState* state)
    : QWidget(parent), m_state(state ? state : &SettingsState::shared()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Row row =
        makeRow(QStringLiteral("square.grid.2x2"), NamedColor::Gray, textFor(offCount()), {}, {}, RowKind::link());
    m_view = new RowView(row, false, QStringLiteral("tabs"), this, store, m_state);
    // The whole line is one link.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_view);
    // Which keys show a tab is the tab list's own rule; a count over every tab costs nothing.
    connect(&store, &Defaults::changed, this, &TabsOffRow::refresh);
}

QString TabsOffRow::text() const { return m_view->header() ? m_view->header()->title()->text() : QString(); }

QString TabsOffRow::textFor(int off) {
    // Zero takes the plural too: "0 tabs are off. See All Tools".
    return off == 1 ? QStringLiteral("1 tab is off. See All Tools")
                    : QStringLiteral("%1 tabs are off. See All Tools").arg(off);
}

int TabsOffRow::offCount() {
    int off = 0;
    for (Tab tab : Tabs::allCases())
        if (tab != Tab::AllTools && !Tabs::enabled(tab)) ++off;
    return off;
}

void TabsOffRow::refresh() {
    if (m_view->header()) m_view->header()->title()->setText(textFor(offCount()));
}

// Accepting the press is what makes Qt deliver the matching release to this widget.
void TabsOffRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TabsOffRow::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the row cancels the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_state->setPane(QStringLiteral("allTools"));
}
