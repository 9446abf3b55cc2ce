#pragma once

#include <QWidget>

class CalcHistory;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QuietButton;

// The panel tab of the calculator: a line that shows its value while typing, Return to record it,
// copy the answer and keep it as the next input, and the history, each entry copying its answer.
class CalculatorTab : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorTab(QWidget* parent = nullptr);
    CalculatorTab(CalcHistory& history, QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    // "= 14", or empty without a value.
    QString resultText() const;
    QuietButton* clearButton() const { return m_clear; }
    // The history's entry buttons, newest first.
    QList<QWidget*> entryButtons() const;

    // Return in the field.
    void confirm();

    static QString placeholderText();

private:
    void updateResult();
    void rebuildHistory();

    CalcHistory& m_history;
    QLineEdit* m_input;
    QLabel* m_result;
    QuietButton* m_clear;
    QWidget* m_list;
    QVBoxLayout* m_entries;
};
