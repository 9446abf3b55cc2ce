/*
 * Turns a list of entries into a dark popup menu and runs it under a button. exec builds the menu,
 * marks the shared island model as having a menu open, blocks until the menu closes, then clears
 * the mark and disposes of the menu.
 */
#include "island/HeaderMenu.h"

#include "core/NotchModel.h"
#include "ui/Symbols.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {
QIcon symbolIcon(const QString& symbol) {
    if (symbol.isEmpty()) return {};
    // 32 device pixels at ratio 2 make a 16 × 16 logical canvas, which is why the symbol is drawn
    // in 16 units.
    QPixmap pm(32, 32);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    Symbols::draw(p, symbol, QRectF(0, 0, 16, 16), 14, Qt::white);
    return QIcon(pm);
}
} // namespace

namespace HeaderMenu {

QMenu* build(const QList<HeaderMenuEntry>& entries, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QPalette pal = menu->palette();
    pal.setColor(QPalette::Window, QColor(36, 36, 38));
    pal.setColor(QPalette::Base, QColor(36, 36, 38));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    menu->setPalette(pal);
    for (const HeaderMenuEntry& e : entries) {
        switch (e.kind) {
        case HeaderMenuEntry::Kind::Divider: menu->addSeparator(); break;
        case HeaderMenuEntry::Kind::Section: menu->addSection(e.title); break;
        case HeaderMenuEntry::Kind::Action: {
            QAction* a = menu->addAction(symbolIcon(e.symbol), e.title);
            // An entry without an action is still listed, but choosing it just closes the menu.
            if (e.action) QObject::connect(a, &QAction::triggered, menu, e.action);
            break;
        }
        }
    }
    return menu;
}

void exec(const QList<HeaderMenuEntry>& entries, QWidget* anchor) {
    QMenu* menu = build(entries, anchor);
    NotchModel& island = NotchModel::shared();
    island.setMenuOpen(true);
    menu->exec(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    island.setMenuOpen(false);
    // The anchor owns the menu, so without this each opening would leave one more behind.
    menu->deleteLater();
}

} // namespace HeaderMenu
