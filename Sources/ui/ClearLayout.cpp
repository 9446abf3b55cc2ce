/*
 * Drains a layout from the front, going into nested layouts first.
 */
#include "ui/ClearLayout.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        // takeAt hands over ownership; for a nested layout the item is the layout itself.
        delete item;
    }
}
