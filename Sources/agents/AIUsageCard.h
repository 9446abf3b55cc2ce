#pragma once

#include "ui/Card.h"

class AIUsage;
class TextLine;

// Today's Claude Code usage on the home grid: the API-rate cost in dollars over the token count in
// short form. Coming on screen asks the meter for a rescan, which it may ignore when the last one
// is recent.
class AIUsageCard : public Card {
    Q_OBJECT
public:
    AIUsageCard(AIUsage& ai, std::function<void()> headerAction, QWidget* parent = nullptr);

    QString costText() const;
    QString tokensText() const;

    // "$3.40": always two decimals, also below a cent.
    static QString cost(double dollars);
    // "1.2M tokens today".
    static QString tokens(qint64 count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    AIUsage& m_ai;
    TextLine* m_cost;
    TextLine* m_tokens;
};
