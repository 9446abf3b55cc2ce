#pragma once

#include "platform/files/Defaults.h"
#include "settings/SettingsSearch.h"

#include <QWidget>

class QAbstractButton;
class TextBlock;
class QScrollArea;
class RowView;
class SettingsState;

// The detail area while the sidebar's field holds text: "Results for “…”", then each hit under
// its pane's title (a click on the title opens that pane), the row in a card as it is in its pane,
// or "Nothing matches. Try another word.". A letter can match hundreds of rows, so the hits are
// built as the page scrolls towards them: always a page's height beyond what is in view.
class SearchResults : public QWidget {
    Q_OBJECT
public:
    SearchResults(const QString& query, QWidget* parent = nullptr, Defaults& store = Defaults::shared(),
                  SettingsState* state = nullptr, const QList<Pane>& table = panes());

    QString query() const { return m_query; }
    const QList<SearchResult>& results() const { return m_results; }
    TextBlock* heading() const { return m_heading; }
    // The note shown when nothing matches; nullptr otherwise.
    TextBlock* emptyNote() const { return m_empty; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // How many hits have their views so far, and those views.
    int built() const { return int(m_rows.size()); }
    QAbstractButton* paneButton(int index) const { return m_buttons.value(index); }
    RowView* rowView(int index) const { return m_rows.value(index); }
    // Builds the views of the next `count` hits.
    void buildMore(int count);

    static constexpr int kFirstBatch = 12;
    static constexpr int kBatch = 16;

    static QString headingText(const QString& query);
    static inline const QString kNothing = QStringLiteral("Nothing matches. Try another word.");

private:
    void fill();

    QString m_query;
    QList<SearchResult> m_results;
    Defaults& m_store;
    SettingsState& m_state;
    QScrollArea* m_scroll;
    QWidget* m_page;
    TextBlock* m_heading;
    TextBlock* m_empty = nullptr;
    QList<QAbstractButton*> m_buttons;
    QList<RowView*> m_rows;
};
