/*
 * Keeps one program-wide table of makers by row id, and builds a permission row itself when an id
 * has no usable maker but spells a permission kind.
 */
#include "settings/DynamicRows.h"

#include "core/PermissionKind.h"
#include "settings/PermissionRow.h"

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
    // An empty maker may be stored: contains() then says true, but the id still falls through to
    // the permission test here instead of calling nothing.
    if (it != makers().constEnd() && *it) return (*it)(parent);
    // "perm." and a kind's exact raw name; "perm.Camera" or "perm." name nothing.
    if (!id.startsWith(QLatin1String("perm."))) return nullptr;
    const std::optional<PermissionKind> kind = PermissionKinds::fromRaw(id.mid(5));
    return kind ? new PermissionRow(*kind, parent) : nullptr;
}

} // namespace DynamicRows
