#pragma once

#include "platform/files/Defaults.h"

#include <QPointer>
#include <QWidget>

class PaneView;
class SearchResults;
class SettingsDivider;
class SettingsState;
class Sidebar;

// The settings window's content: the sidebar, a divider and the detail area, which shows the
// search results while the search text is not empty (a single space counts), else the shown
// pane, else nothing. Changing the pane builds its view afresh and leaves the search; staying on
// it keeps the view with its folds and scroll position, also while a search covers it.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(SettingsState& state, QWidget* parent = nullptr, Defaults& store = Defaults::shared());

    QString query() const { return m_query; }
    void setQuery(const QString& query);

    Sidebar* sidebar() const { return m_sidebar; }
    SettingsDivider* divider() const { return m_divider; }
    // The pane view (also while results cover it) and the results; each nullptr when absent.
    PaneView* paneView() const;
    SearchResults* searchResults() const;
    // What the detail area shows now: the results, the pane view, or nullptr for nothing.
    QWidget* detail() const;

    static constexpr int kMinimumWidth = 640;
    static constexpr int kMinimumHeight = 480;

private:
    void paneChanged();
    void rebuildPane();
    void showDetail();

    SettingsState& m_state;
    Defaults& m_store;
    QString m_query;
    Sidebar* m_sidebar;
    SettingsDivider* m_divider;
    QWidget* m_detailArea;
    QPointer<PaneView> m_pane;
    QPointer<SearchResults> m_results;
};
