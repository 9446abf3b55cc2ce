#include "quicktools/todo/TasksCard.h"

#include "ui/ClearLayout.h"
#include "ui/Look.h"
#include "ui/SymbolButton.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TasksCard::TasksCard(Todos& todos, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Tasks"), QStringLiteral("checklist.checked"), std::move(open), Content::Top, parent),
      m_todos(todos), m_body(new QWidget(this)), m_rows(new QVBoxLayout(m_body)) {
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    content()->addWidget(m_body);
    connect(&m_todos, &Todos::itemsChanged, this, &TasksCard::rebuild);
    rebuild();
}

void TasksCard::tick(Todos& todos, const TodoItem& item) {
    // Works on a copy, as the list may be changed through setItems() alone, which also stores and
    // announces it.
    QList<TodoItem> items = todos.items();
    const qsizetype at = items.indexOf(item);
    // Changed or removed elsewhere since the row was drawn: that row is stale, not this list.
    if (at < 0) return;
    items[at].done = true;
    todos.setItems(items);
}

void TasksCard::rebuild() {
    clearLayout(m_rows);
    m_shown.clear();
    // Reset with m_shown, so that rows() and empty() don't hand out widgets of the previous build.
    m_empty = nullptr;
    for (const TodoItem& item : m_todos.items()) {
        // Done tasks are passed over before the count is tested, so they take no place: two done
        // followed by five open still gives four rows.
        if (item.done) continue;
        if (m_shown.size() == kRows) break;
        auto* row = new QWidget(m_body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* circle = new SymbolButton(QStringLiteral("circle"), 11, QSize(14, 14), row);
        connect(circle, &QAbstractButton::clicked, this, [this, item] { tick(m_todos, item); });
        line->addWidget(circle);
        auto* text = new TextLine(item.text, 11, QFont::Normal, Look::white(), row);
        line->addWidget(text, 1);
        m_rows->addWidget(row);
        m_shown.append({item.id, circle, text});
    }
    if (m_shown.isEmpty()) {
        m_empty = new TextLine(QStringLiteral("Nothing to do"), 11, QFont::Normal, Look::secondaryText(), m_body);
        m_rows->addWidget(m_empty);
    }
}
