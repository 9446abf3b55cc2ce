#pragma once

#include <QList>
#include <QSize>

class QWidget;

// Every desktop widget view at once on a sky-coloured board, for the snapshot of the widgets: a
// row of the small ones over a grid of four columns of the wide ones.
namespace WidgetBoard {

enum class Place { Row, Grid };
struct Entry {
    const char* id;
    Place place;
    QSize size;
};
// The board's widgets in order; one line adds one.
const QList<Entry>& entries();

inline constexpr int kSpacing = 14;
inline constexpr int kColumns = 4;
inline constexpr int kColumnWidth = 364;

// The board over those entries, each a widget window's view at its size.
QWidget* make(const QList<Entry>& entries = WidgetBoard::entries());

} // namespace WidgetBoard
