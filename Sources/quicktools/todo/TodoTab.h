#pragma once

#include <QWidget>

class Placeholder;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QuietButton;
class SymbolButton;
class TextLine;
class Todos;

// The panel tab of the to-do list: a field that adds a task on Return, the tasks with their tick
// and cross, the empty state, and "Clear Completed" while something is done.
class TodoTab : public QWidget {
    Q_OBJECT
public:
    explicit TodoTab(QWidget* parent = nullptr);
    TodoTab(Todos& todos, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    Placeholder* placeholder() const { return m_placeholder; }
    QScrollArea* list() const { return m_scroll; }
    QuietButton* clearCompleted() const { return m_clear; }

    // One shown task: its tick, text and cross.
    struct Row {
        SymbolButton* tick;
        TextLine* text;
        SymbolButton* cross;
    };
    const QList<Row>& rows() const { return m_rows; }

private:
    void rebuild();

    Todos& m_todos;
    QLineEdit* m_field;
    Placeholder* m_placeholder;
    QScrollArea* m_scroll;
    QWidget* m_listHost;
    QVBoxLayout* m_listLayout;
    QuietButton* m_clear;
    QList<Row> m_rows;
};
