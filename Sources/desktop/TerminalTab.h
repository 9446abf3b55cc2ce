#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class TerminalSession;

// The panel tab of the notch terminal: the shell's output as selectable text kept scrolled to the
// end, and below it an input line that sends each line on Return, with Interrupt, Clear and Restart.
class TerminalTab : public QWidget {
    Q_OBJECT
public:
    explicit TerminalTab(QWidget* parent = nullptr);
    TerminalTab(TerminalSession& term, QWidget* parent = nullptr);

    QPlainTextEdit* outputView() const { return m_output; }
    QLineEdit* inputLine() const { return m_line; }
    // Return in the input line: the line and a line feed go to the shell; the line empties.
    void submit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFontSize();
    void outputChanged(int kept);

    TerminalSession& m_term;
    QPlainTextEdit* m_output;
    QLabel* m_prompt;
    QLineEdit* m_line;
    int m_shown = 0; // characters of the output in the view
};
