#pragma once

#include "widgets/Feeds.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QWidget>

// What the stocks widget reads of the shared watch list, and the chart it borrows for a quote.
struct StocksFeed {
    struct Quote {
        QString name;
        double price = 0;
        double previous = 0;  // the previous close
        QList<double> points; // the day's prices
    };
    struct Reading {
        QStringList symbols; // in the watch list's order
        QHash<QString, Quote> quotes;
    };
    std::function<Reading()> read;
    // Asks for new quotes when the last fetch is older than that many seconds.
    std::function<void(double maxAge)> refreshIfStale;
    // The day's line over its baseline, in a colour and a height.
    std::function<QWidget*(const QList<double>& points, double baseline, const QColor& color, int height,
                           QWidget* parent)>
        sparkline;
    Subscribe subscribe;
};

class Placeholder;
class QLabel;
class QVBoxLayout;
class StockBadge;

// One watch-list symbol: its name, the day's line, the price and the day's change as a badge.
class StockWidgetRow : public QWidget {
    Q_OBJECT
public:
    StockWidgetRow(const QString& symbol, const std::optional<StocksFeed::Quote>& quote, const StocksFeed& feed,
                   QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }
    QString nameText() const;
    QString priceText() const;
    QString changeText() const;
    QColor trend() const { return m_trend; }
    // The chart, none without a quote with points.
    QWidget* chart() const { return m_chart; }
    QWidget* figures() const { return m_figures; }

private:
    QString m_symbol;
    QColor m_trend;
    QWidget* m_chart = nullptr;
    QWidget* m_figures = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_price = nullptr;
    StockBadge* m_badge = nullptr;
};

// The first three symbols of the watch list, one row each, or a prompt to add some.
class StocksWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 3;
    static constexpr double kMaxAge = 60;

    explicit StocksWidget(StocksFeed feed, QWidget* parent = nullptr);
    void render();

    // Up without a quote or a previous close; otherwise when the change is 0 or more.
    static bool up(const std::optional<StocksFeed::Quote>& quote);
    // "+" for 0 or more, then the change as the locale writes a percentage with two decimals;
    // empty without a quote. The locale is an ICU name, the system's when empty.
    static QString changeText(const std::optional<StocksFeed::Quote>& quote, const QString& locale = QString());
    // The price with two decimals and the locale's grouping; "—" without a quote.
    static QString priceText(const std::optional<StocksFeed::Quote>& quote, const QLocale& locale = QLocale());

    QList<StockWidgetRow*> rows() const { return m_rows; }
    Placeholder* placeholder() const { return m_placeholder; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    StocksFeed m_feed;
    QVBoxLayout* m_layout;
    QList<StockWidgetRow*> m_rows;
    Placeholder* m_placeholder = nullptr;
};
