/*
 * Keeps the task list in memory and mirrors it to the settings store as one JSON array. The
 * constructor reads it once; from then on the edits build a new list and pass it to setItems(),
 * the one place that replaces, stores and announces it.
 */
#include "quicktools/todo/Todos.h"

#include "platform/files/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kKey = QStringLiteral("todo.items");
}

Todos& Todos::shared() {
    static Todos* todos = new Todos(Defaults::shared());
    return *todos;
}

Todos::Todos(Defaults& store, QObject* parent) : QObject(parent), m_store(store) {
    const QVariant stored = store.object(kKey);
    // Accepts the JSON as a string or as bytes. With nothing stored, the empty bytes are no JSON
    // array and the list starts empty.
    m_items = decode(stored.typeId() == QMetaType::QString ? stored.toString().toUtf8() : stored.toByteArray());
}

QByteArray Todos::encode(const QList<TodoItem>& items) {
    QJsonArray array;
    for (const TodoItem& item : items)
        array.append(
            QJsonObject{{"id", item.id.toString(QUuid::WithoutBraces)}, {"text", item.text}, {"done", item.done}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<TodoItem> Todos::decode(const QByteArray& data) {
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isArray()) return {};
    QList<TodoItem> out;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject()) return {};
        const QJsonObject o = v.toObject();
        const QJsonValue id = o.value("id"), text = o.value("text"), done = o.value("done");
        if (!id.isString() || !text.isString() || !done.isBool()) return {};
        // Only the 36-character hyphenated form, as it was written.
        const QString idText = id.toString();
        const QUuid uuid = idText.size() == 36 ? QUuid::fromString(idText) : QUuid();
        // One unreadable id discards the list read so far, just as a missing member does.
        if (uuid.isNull()) return {};
        out.append({uuid, text.toString(), done.toBool()});
    }
    return out;
}

void Todos::setItems(const QList<TodoItem>& items) {
    m_items = items;
    // Stored before the signal, so slots run when memory and store already agree.
    m_store.set(kKey, encode(m_items));
    emit itemsChanged();
}

void Todos::add(const QString& text) {
    if (text.isEmpty()) return;
    QList<TodoItem> items = m_items;
    items.prepend({QUuid::createUuid(), text, false});
    setItems(items);
}

void Todos::toggle(const TodoItem& item) {
    // Equality covers id, text and done, so a copy taken before an edit no longer matches and
    // nothing happens.
    const qsizetype i = m_items.indexOf(item);
    if (i < 0) return;
    QList<TodoItem> items = m_items;
    items[i].done = !items[i].done;
    setItems(items);
}

void Todos::remove(const QUuid& id) {
    QList<TodoItem> items;
    for (const TodoItem& item : m_items)
        if (item.id != id) items << item;
    // Stores and signals even when no item had that id.
    setItems(items);
}

void Todos::clearCompleted() {
    QList<TodoItem> items;
    for (const TodoItem& item : m_items)
        if (!item.done) items << item;
    setItems(items);
}

bool Todos::anyDone() const {
    return std::any_of(m_items.begin(), m_items.end(), [](const TodoItem& i) { return i.done; });
}
