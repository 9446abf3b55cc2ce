#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The widget windows on the desktop, one per enabled widget, placed in columns from the top right
// of the main screen and kept where the user drags them.
namespace DesktopWidgets {

struct Entry {
    const char* id;
    int width;
    int height;
    const char* title; // the title of its switch
};
// Every widget in layout order.
const QList<Entry>& all();
// The size of a widget; the photo widget's for an unknown id.
QSize size(const QString& id);
// The table entry of an id, none for an id outside the table.
const Entry* entry(const QString& id);

inline constexpr int kMargin = 20;
inline constexpr int kGap = 16;

struct Placement {
    QString id;
    QRect frame;
};
// Where each switched-on widget opens within the visible area (y downwards): columns filled from
// the top right corner downwards, 20 from the area's edges and 16 apart, each as wide as its
// widest widget. A switched-off widget takes no room. A widget that would lie on `island` (the
// closed island's band at the top of the screen) goes below it, 16 apart, in the same column.
QList<Placement> layout(const QRect& visible, const std::function<bool(const QString&)>& on, const QRect& island = {});
// The band the closed island may take on a screen: as wide as its widest closed form (a long
// message's), as deep as the notch and the band under it that still counts as the island.
QRect islandBand(const QRectF& screen, const QSizeF& notch);

// "widget." + id: whether the widget is on.
QString settingKey(const QString& id);
// The key the frame of a moved widget is kept under.
QString frameKey(const QString& id);
// The stored "x,y,w,h" of a widget, as long as its centre lies on one of the screens.
std::optional<QRect> keptFrame(const QString& text, const QSize& size, const QList<QRect>& screens);
QString frameText(const QRect& frame);

// Opens a window for each enabled widget that has none and closes the others; windows already
// shown stay where they are. Nothing happens without a screen.
void sync();
// Open windows by widget id.
const QHash<QString, QWidget*>& windows();

} // namespace DesktopWidgets
