#include "settings/DynamicRows.h"

namespace DynamicRows {

namespace {
QHash<QString, Maker>& makers() {
    static QHash<QString, Maker> table;
    return table;
}
} // namespace

void add(const QString& id, Maker maker) { makers().insert(id, std::move(maker)); }

void remove(const QString& id) { makers().remove(id); }

bool contains(const QString& id) { return makers().contains(id); }

QWidget* make(const QString& id, QWidget* parent) {
    const auto it = makers().constFind(id);
    if (it == makers().constEnd() || !*it) return nullptr;
    return (*it)(parent);
}

} // namespace DynamicRows
