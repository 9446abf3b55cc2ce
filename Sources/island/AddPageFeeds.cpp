/*
 * Flattens the nested settings table into the list of switches for the add page, and lends that
 * page the settings window's icon painter.
 */
#include "island/AddPageFeeds.h"

#include "settings/IconTile.h"
#include "settings/SettingsData.h"

namespace AddPageFeeds {

QList<AddPage::Switch> switches() {
    QList<AddPage::Switch> out;
    for (const Pane& pane : panes())
        for (const Section& section : pane.sections)
            for (const Row& row : section.rows) {
                // The key is tested first because it is dereferenced below; rows of other kinds
                // than toggles are left out.
                if (!row.key || row.kind.type != RowKind::Type::Toggle) continue;
                out << AddPage::Switch{*row.key, row.title, row.subtitle, row.icon, row.color, row.kind.on};
            }
    return out;
}

AddPage::Feeds make() {
    AddPage::Feeds feeds;
    feeds.table = switches();
    feeds.tabIcon = [](QPainter& p, const QRectF& rect, const QString& icon, const QColor& color, bool filled) {
        IconTile::paint(p, rect, icon, color, filled);
    };
    return feeds;
}

} // namespace AddPageFeeds
