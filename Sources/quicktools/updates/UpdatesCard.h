#pragma once

#include "ui/Card.h"

class TextLine;
class Updates;

// Waiting package updates on the home grid: their number ("…" while a check runs) over
// "updates waiting". Coming on screen asks for a check when the last one is stale.
class UpdatesCard : public Card {
    Q_OBJECT
public:
    UpdatesCard(Updates& u, std::function<void()> headerAction, QWidget* parent = nullptr);

    QString countText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    Updates& m_u;
    TextLine* m_count;
};
