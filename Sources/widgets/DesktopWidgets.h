#pragma once

#include <QHash>
#include <QString>

class QWidget;

// The widget windows on the desktop, one per enabled widget. Not built yet: none is open.
namespace DesktopWidgets {
// Opens a window for each enabled widget and closes the others.
void sync();
// Open windows by widget id.
const QHash<QString, QWidget*>& windows();
} // namespace DesktopWidgets
