/*
 * Switches the detail area between a pane view and search results. A pane change rebuilds the pane
 * view and clears the query, while a query change replaces only the results. Both end in
 * showDetail(), which decides visibility from m_query alone.
 */
#include "settings/SettingsView.h"

#include "settings/PaneView.h"
#include "settings/SearchResults.h"
#include "settings/SettingsData.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsLook.h"
#include "settings/SettingsState.h"
#include "settings/Sidebar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A view being replaced may be the one whose click replaced it: it goes once that event is done.
template <class View> void retire(QPointer<View>& view) {
    if (!view) return;
    view->hide();
    view->deleteLater();
    // Cleared now, not when the deferred delete runs, so showDetail() cannot show the retired view
    // again.
    view = nullptr;
}

} // namespace

SettingsView::SettingsView(SettingsState& state, QWidget* parent, Defaults& store)
    : QWidget(parent), m_state(state), m_store(store) {
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setPalette(SettingsLook::palette());
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new Sidebar(m_state, this);
    layout->addWidget(m_sidebar);
    m_divider = new SettingsDivider(Qt::Vertical, 0, this);
    layout->addWidget(m_divider);
    m_detailArea = new QWidget(this);
    auto* detail = new QVBoxLayout(m_detailArea);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    layout->addWidget(m_detailArea, 1);

    connect(m_sidebar, &Sidebar::queryEdited, this, &SettingsView::setQuery);
    connect(&m_state, &SettingsState::paneChanged, this, &SettingsView::paneChanged);
    // The signal reports only later changes, so the pane already set in the state is built here.
    rebuildPane();
    showDetail();
}

PaneView* SettingsView::paneView() const { return m_pane; }

SearchResults* SettingsView::searchResults() const { return m_results; }

QWidget* SettingsView::detail() const {
    if (!m_query.isEmpty()) return m_results;
    return m_pane;
}

void SettingsView::setQuery(const QString& query) {
    if (query == m_query) return;
    // Set before the sidebar is told, so if it reports the same text back, the check above ends
    // that call.
    m_query = query;
    m_sidebar->setQuery(query);
    retire(m_results);
    if (!m_query.isEmpty()) {
        m_results = new SearchResults(m_query, m_detailArea, m_store, &m_state);
        m_detailArea->layout()->addWidget(m_results);
    }
    showDetail();
}

void SettingsView::paneChanged() {
    rebuildPane();
    // With no search active this returns early, so the call below settles the new view's
    // visibility.
    setQuery(QString());
    showDetail();
}

void SettingsView::rebuildPane() {
    retire(m_pane);
    // An id that names no pane leaves m_pane null after the old view is retired, and the detail
    // area stays empty.
    if (const Pane* pane = paneByID(m_state.pane())) {
        m_pane = new PaneView(*pane, m_detailArea, m_store, &m_state);
        m_detailArea->layout()->addWidget(m_pane);
    }
}

void SettingsView::showDetail() {
    const bool searching = !m_query.isEmpty();
    if (m_pane) m_pane->setVisible(!searching);
    if (m_results) m_results->setVisible(searching);
}
