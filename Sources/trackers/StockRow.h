#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class IslandButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class Stocks;
class SymbolButton;
class TextBlock;

// A symbol's first letter on a square tile whose hue comes from the symbol. No logo is loaded.
class TickerTile : public QWidget {
    Q_OBJECT
public:
    TickerTile(const QString& symbol, int size, QWidget* parent = nullptr);
    // h = (h × 31 + code point) mod 360 over the symbol's scalars.
    static int hue(const QString& symbol);
    QColor color() const;
    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_size;
};

// Prices as a line over a dashed baseline; the baseline and every point fit the height.
class Sparkline : public QWidget {
    Q_OBJECT
public:
    Sparkline(const QList<double>& points, double baseline, const QColor& color, int height, QWidget* parent = nullptr);
    // Where a value lies from the top in a given height.
    static double y(double value, const QList<double>& points, double baseline, double height);
    QSize sizeHint() const override { return {60, m_height}; }
    QSize minimumSizeHint() const override { return {10, m_height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_points;
    double m_baseline;
    QColor m_color;
    int m_height;
};

// One watch-list symbol: its tile, symbol and name, the day's line, the price and the day's
// change; the full form adds the price-alert bell with its editor and a remove button shown
// under the pointer. A double click opens the symbol's page at the quote service.
class StockRow : public QWidget {
    Q_OBJECT
public:
    StockRow(const QString& symbol, bool compact, Stocks& stocks, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString priceText() const;
    QString changeText() const;
    bool editing() const { return m_editor != nullptr && m_editor->isVisibleTo(this); }
    SymbolButton* bell() const { return m_bell; }
    SymbolButton* removeButton() const { return m_remove; }
    QLineEdit* targetField() const { return m_target; }
    // The bell: opens the editor filled with the alert's price, or closes it.
    void toggleEditor();
    // Return or "Set": commas dropped, the rest read as a number; nothing on bad input.
    void save();
    // The day's change as the row writes it: "+" for 0 or more, two decimals, in the locale.
    static QString changeText(double change, const QString& locale = QString());
    // The editor's text as a price: commas dropped, then a plain number; none otherwise.
    static std::optional<double> readTarget(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();
    void openPage();

    QString m_symbol;
    bool m_compact;
    Stocks& m_stocks;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_lineSlot = nullptr;
    QWidget* m_line = nullptr;
    TextBlock* m_name = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_change = nullptr;
    SymbolButton* m_bell = nullptr;
    SymbolButton* m_remove = nullptr;
    QWidget* m_editor = nullptr;
    QLineEdit* m_target = nullptr;
    IslandButton* m_clear = nullptr;
    bool m_hovering = false;
    bool m_drawn = false;
    std::optional<std::pair<QList<double>, double>> m_lineOf; // the points and baseline on screen
};
