/*
 * Shows the start of the watch list as compact rows, rebuilding them all whenever the list's
 * setting changes, while showing the card asks Stocks to refresh old quotes.
 */
#include "trackers/StocksCard.h"

#include "platform/files/Defaults.h"
#include "trackers/StockRow.h"
#include "trackers/Stocks.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>

StocksCard::StocksCard(Stocks& stocks, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Stocks"), QStringLiteral("chart.xyaxis.line"), std::move(open), Content::Top, parent),
      m_stocks(stocks) {
    m_rows = new QWidget(this);
    m_list = new QVBoxLayout(m_rows);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    content()->addWidget(m_rows);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        // Other settings are ignored; new quotes do not rebuild the rows either.
        if (key == QLatin1String("stocks.symbols")) rebuild();
    });
    rebuild();
}

void StocksCard::showEvent(QShowEvent* event) {
    m_stocks.refreshIfStale(60);
    Card::showEvent(event);
}

void StocksCard::rebuild() {
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, so the old row is hidden now to keep it from
            // showing among the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which is separate from its widget.
        delete item;
    }
    // The oldest symbols of the list are the ones shown.
    m_shown = m_stocks.symbols().mid(0, 4);
    if (m_shown.isEmpty())
        m_list->addWidget(new TextLine(QStringLiteral("Add stocks in the Stocks tab"), 11, QFont::Normal,
                                       Look::secondaryText(), m_rows));
    for (const QString& symbol : m_shown) m_list->addWidget(new StockRow(symbol, true, m_stocks, m_rows));
}
