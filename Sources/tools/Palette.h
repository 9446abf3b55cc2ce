#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <functional>

// One entry of the command palette. Only the title is searched.
struct PaletteItem {
    PaletteItem() = default;
    PaletteItem(QString title, QString icon, std::function<void()> run, QString app = {})
        : title(std::move(title)), icon(std::move(icon)), app(std::move(app)), run(std::move(run)) {}

    QUuid id = QUuid::createUuid();
    QString title;
    QString icon;
    QString app; // desktop-entry id of an application row, empty for every other row
    std::function<void()> run;
};

Q_DECLARE_METATYPE(PaletteItem)

// The command palette: a floating search over the program's actions.
namespace Palette {
// Closes the palette when it is open, otherwise opens it. The panel is not built yet.
void show();

// The entries whose title holds every query word, those that begin with the whole query first,
// then those with a word beginning with the first query word, the rest last; ties keep list order.
QList<PaletteItem> filter(const QList<PaletteItem>& items, const QString& query);
} // namespace Palette
