#pragma once

#include "trackers/Stocks.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class Placeholder;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The panel tab of the stock watch list: a search field whose hits add a symbol, then a full row
// per watched symbol, or the empty state. It follows "stocks.symbols" and refreshes quotes older
// than 30 s each time it shows.
class StocksTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 300;

    explicit StocksTab(QWidget* parent = nullptr);
    StocksTab(Stocks& stocks, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    const QList<Stocks::Match>& matches() const { return m_matches; }
    // The symbols shown as rows, in order.
    QStringList rowSymbols() const;
    bool showsEmptyState() const;
    // Return in the field: the first hit, else the typed text.
    void submit();
    void addMatch(const Stocks::Match& match);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void add(const QString& symbol);
    void search();
    void rebuildHits();
    void rebuildRows();

    Stocks& m_stocks;
    QLineEdit* m_field = nullptr;
    QWidget* m_hitsBox = nullptr;
    QScrollArea* m_hitsScroll = nullptr;
    QVBoxLayout* m_hits = nullptr;
    QScrollArea* m_rowsScroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    Placeholder* m_empty = nullptr;
    QList<Stocks::Match> m_matches;
    QTimer m_debounce;
    QStringList m_shown;
};
