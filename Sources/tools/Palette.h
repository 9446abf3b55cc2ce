#pragma once

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUuid>
#include <functional>

// One entry of the command palette. Only the title is searched.
struct PaletteItem {
    PaletteItem() = default;
    PaletteItem(QString title, QString icon, std::function<void()> run, QString app = {}, QString appIcon = {})
        : title(std::move(title)), icon(std::move(icon)), app(std::move(app)), appIcon(std::move(appIcon)),
          run(std::move(run)) {}

    QUuid id = QUuid::createUuid();
    QString title;
    QString icon;
    QString app;     // desktop-entry id of an application row, empty for every other row
    QString appIcon; // an application row's own icon: a theme icon name or a file path
    std::function<void()> run;
};

Q_DECLARE_METATYPE(PaletteItem)

class KeyPanel;
class PaletteModel;

// The command palette: a floating search over the program's actions.
namespace Palette {
constexpr int kWidth = 620, kHeight = 420;
constexpr double kTopShare = 0.12;

// What one opening lists. The entries call into many features, so the composition root builds them
// and hands this in at launch; without it the palette opens empty.
using Provider = std::function<QList<PaletteItem>()>;
void setProvider(Provider provider);
// The entries of a new opening, built now (a snapshot: titles never follow later changes).
QList<PaletteItem> items();

// Closes the palette when it is open, otherwise closes the island and opens the palette over a new
// list, centred on the notch screen and given the keyboard. Main thread.
void show();
// Closes the palette; nothing when it is closed. Main thread.
void close();
bool isOpen();
// The open palette's panel and model; nullptr while closed.
KeyPanel* panel();
PaletteModel* model();

// The panel's top-left corner in a screen's available area: centred across, its top edge that
// area's height times kTopShare below the area's top.
QPoint placement(const QRect& available);

// The entries whose title holds every query word, those that begin with the whole query first,
// then those with a word beginning with the first query word, the rest last; ties keep list order.
QList<PaletteItem> filter(const QList<PaletteItem>& items, const QString& query);
} // namespace Palette
