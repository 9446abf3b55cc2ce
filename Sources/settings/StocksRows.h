#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class Defaults;
class QLineEdit;
class QVBoxLayout;

// The Stocks pane's two live rows over "stocks.symbols" (symbols joined by ",", newest first):
// the search row that puts one symbol in front, and the list with a "Remove" per symbol (or a
// placeholder). They only edit the setting: no quote is fetched and no alert is touched here.
class StocksRows : public QWidget {
    Q_OBJECT
public:
    StocksRows(bool search, Defaults& defaults, QWidget* parent = nullptr);

    // What Return in the search field stores: the text upper-cased and trimmed of spaces and tabs,
    // moved to the front; the list unchanged for an empty one.
    static QStringList added(const QStringList& symbols, const QString& query);
    QLineEdit* field() const { return m_field; }
    // The symbols listed now (the list form), empty under the placeholder.
    QStringList shown() const { return m_shown; }
    bool showsPlaceholder() const { return m_placeholder; }
    // "Remove" of one symbol.
    void removeSymbol(const QString& symbol);
    void submit();

private:
    void rebuild();

    bool m_search;
    Defaults& m_defaults;
    QLineEdit* m_field = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QStringList m_shown;
    bool m_placeholder = false;
};
