#pragma once

#include "ui/Card.h"

#include <QList>

class CalcHistory;
class LineButton;
class QVBoxLayout;
class TextLine;

// The home grid's "Calculator" card: the four latest calculations; a click copies the answer
// alone.
class CalculatorCard : public Card {
    Q_OBJECT
public:
    CalculatorCard(CalcHistory& history, std::function<void()> open, QWidget* parent = nullptr);

    const QList<LineButton*>& rows() const { return m_shown; }
    TextLine* empty() const { return m_empty; }

    static constexpr int kRows = 4;

private:
    void rebuild();
    CalcHistory& m_history;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    QList<LineButton*> m_shown;
    TextLine* m_empty = nullptr;
};
