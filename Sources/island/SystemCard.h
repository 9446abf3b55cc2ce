#pragma once

#include "ui/Card.h"

class StatRow;
class SystemStats;

// The home grid's system card: processor, memory and graphics load as level rows over the
// temperature line, titled "System"; its title row toggles the statistics page.
class SystemCard : public Card {
    Q_OBJECT
public:
    SystemCard(SystemStats& s, std::function<void()> headerAction, QWidget* parent = nullptr);

    // The percents shown by the CPU, Memory and GPU rows.
    QStringList percents() const;

private:
    void refresh();
    SystemStats& m_s;
    QList<StatRow*> m_rows;
};
