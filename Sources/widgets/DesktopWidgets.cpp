#include "widgets/DesktopWidgets.h"

namespace DesktopWidgets {

void sync() {}

const QHash<QString, QWidget*>& windows() {
    static const QHash<QString, QWidget*> open;
    return open;
}

} // namespace DesktopWidgets
