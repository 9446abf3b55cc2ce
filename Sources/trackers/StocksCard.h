#pragma once

#include "ui/Card.h"

#include <QStringList>

class Stocks;
class QVBoxLayout;

// The home dashboard's stocks card: the first four watched symbols as compact rows, or a line
// saying where to add some; quotes older than 60 s are asked for each time it shows.
class StocksCard : public Card {
    Q_OBJECT
public:
    StocksCard(Stocks& stocks, std::function<void()> open, QWidget* parent = nullptr);
    QStringList shown() const { return m_shown; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    Stocks& m_stocks;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_list = nullptr;
    QStringList m_shown;
};
