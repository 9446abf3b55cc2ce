#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class Defaults;

// One task: its text as typed (never trimmed) and whether it is ticked off.
struct TodoItem {
    QUuid id;
    QString text;
    bool done = false;
    bool operator==(const TodoItem&) const = default;
};

// The to-do list, newest first, kept whole as JSON under "todo.items" after every change.
class Todos : public QObject {
    Q_OBJECT
public:
    static Todos& shared();
    explicit Todos(Defaults& store, QObject* parent = nullptr);

    const QList<TodoItem>& items() const { return m_items; }
    void setItems(const QList<TodoItem>& items);

    // A new task at the front; nothing for empty text (spaces alone are a task).
    void add(const QString& text);
    // Flips the first item equal to this one.
    void toggle(const TodoItem& item);
    // Removes every item with that id.
    void remove(const QUuid& id);
    void clearCompleted();
    bool anyDone() const;

    // The stored form; ids as standard UUID text, read in either case. A list with any object
    // lacking a member, or of the wrong type, reads as empty.
    static QByteArray encode(const QList<TodoItem>& items);
    static QList<TodoItem> decode(const QByteArray& data);

signals:
    void itemsChanged();

private:
    Defaults& m_store;
    QList<TodoItem> m_items;
};
