#include "quicktools/todo/TodoTab.h"

#include "quicktools/QuickBox.h"
#include "quicktools/todo/Todos.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "ui/QuietButton.h"
#include "ui/SymbolButton.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

TodoTab::TodoTab(QWidget* parent) : TodoTab(Todos::shared(), parent) {}

TodoTab::TodoTab(Todos& todos, QWidget* parent) : QWidget(parent), m_todos(todos) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* box = new QuickBox(10, 10, Look::white(0.07), this);
    box->row()->addWidget(
        new SymbolView(QStringLiteral("plus.circle.fill"), 16, Look::named(NamedColor::Green), {18, 18}, box));
    m_field = new QLineEdit(box);
    styleQuickField(m_field, Look::font(13));
    m_field->setPlaceholderText(QStringLiteral("Add a task"));
    box->row()->addWidget(m_field, 1);
    column->addWidget(box);

    m_placeholder =
        new Placeholder(QStringLiteral("checkmark.circle"), QStringLiteral("Nothing to do. Add a task above."), this);
    // Has the same stretch as the scroll area below; rebuild() shows one of the two, and that one
    // fills the space.
    column->addWidget(m_placeholder, 1);

    m_listHost = new QWidget;
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(4);
    m_scroll = islandScrollArea(m_listHost, this);
    column->addWidget(m_scroll, 1);

    m_clear = new QuietButton(QStringLiteral("Clear Completed"), this);
    m_clear->setFont(Look::font(11));
    column->addWidget(m_clear, 0, Qt::AlignHCenter);

    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        const QString draft = m_field->text();
        if (draft.isEmpty()) return;
        // The list is already redrawn when add() returns, because itemsChanged runs rebuild()
        // directly; the field is emptied after that.
        m_todos.add(draft);
        m_field->clear();
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_todos.clearCompleted(); });
    connect(&m_todos, &Todos::itemsChanged, this, &TodoTab::rebuild);
    rebuild();
}

void TodoTab::rebuild() {
    const QList<TodoItem>& items = m_todos.items();
    // Row widgets go once the click that changed the list is over.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        // The stretch at the end of the layout has no widget, but its layout item must be deleted
        // too: takeAt() passes ownership to the caller.
        if (QWidget* w = item->widget()) {
            // Hidden at once, as the widget lives on until the event loop deletes it and would
            // overlap the new rows.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    for (const TodoItem& item : items) {
        auto* rowWidget = new QWidget(m_listHost);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 3, 0, 3);
        row->setSpacing(8);
        const QColor green = Look::named(NamedColor::Green);
        auto* tick = new SymbolButton(item.done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                      14, {18, 18}, rowWidget);
        tick->setColor(green);
        auto* text = new TextLine(item.text, 12, QFont::Normal, item.done ? Look::secondaryText() : Look::primaryText(),
                                  rowWidget);
        if (item.done) {
            QFont struck = text->font();
            struck.setStrikeOut(true);
            text->setFont(struck);
        }
        auto* cross = new SymbolButton(QStringLiteral("xmark"), 12, {18, 18}, rowWidget);
        cross->setColor(Look::tertiaryText());
        row->addWidget(tick);
        row->addWidget(text, 1);
        row->addWidget(cross);
        // The lambda holds a copy of the item as drawn. toggle() looks for an equal item, so a
        // task changed since then is left alone; the cross needs just the id and still works.
        connect(tick, &QAbstractButton::clicked, this, [this, item] { m_todos.toggle(item); });
        connect(cross, &QAbstractButton::clicked, this, [this, id = item.id] { m_todos.remove(id); });
        m_listLayout->addWidget(rowWidget);
        m_rows.append({tick, text, cross});
    }
    // Removed with the rows above, so it is added again; it keeps a short list at the top.
    m_listLayout->addStretch(1);
    m_placeholder->setVisible(items.isEmpty());
    m_scroll->setVisible(!items.isEmpty());
    // Checked on every rebuild, so the button goes as soon as the last done task is unticked,
    // removed or cleared.
    m_clear->setVisible(m_todos.anyDone());
}
