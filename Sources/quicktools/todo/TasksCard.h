#pragma once

#include "quicktools/todo/Todos.h"
#include "ui/Card.h"

#include <QList>

class QVBoxLayout;
class SymbolButton;
class TextLine;

// The home grid's "Tasks" card: the first four open to-dos, each with a circle that ticks it off,
// or "Nothing to do".
class TasksCard : public Card {
    Q_OBJECT
public:
    TasksCard(Todos& todos, std::function<void()> open, QWidget* parent = nullptr);

    struct Row {
        QUuid id;
        SymbolButton* circle;
        TextLine* text;
    };
    const QList<Row>& rows() const { return m_shown; }
    TextLine* empty() const { return m_empty; }

    // Marks the first item equal to this one done and stores the list; nothing when it is gone.
    static void tick(Todos& todos, const TodoItem& item);
    static constexpr int kRows = 4;

private:
    void rebuild();
    Todos& m_todos;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    QList<Row> m_shown;
    TextLine* m_empty = nullptr;
};
