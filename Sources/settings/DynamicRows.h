#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

// The live rows of the settings window, by the id a dynamic row carries: each maker builds the
// view that stands in the row's place (it brings its own insets). The program's composition root
// registers them, so the settings window names no feature. An id with no maker shows nothing.
namespace DynamicRows {

using Maker = std::function<QWidget*(QWidget* parent)>;

// Replaces any maker the id had.
void add(const QString& id, Maker maker);
void remove(const QString& id);
bool contains(const QString& id);
// The view for the id (exact, case-sensitive match); else, for "perm." followed by a permission
// kind's raw name, that kind's permission row; else nullptr.
QWidget* make(const QString& id, QWidget* parent);

} // namespace DynamicRows
