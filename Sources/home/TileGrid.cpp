/*
 * Lays child widgets out in rows without a QLayout. One function, arrange(), does both the
 * measuring and the placing, so the height reported to a parent layout and the real positions come
 * from the same sums. Adding a tile, changing the column count and resizing each place the tiles
 * again.
 */
#include "home/TileGrid.h"

TileGrid::TileGrid(int minColumn, int columns, int spacing, QWidget* parent)
    : QWidget(parent), m_minColumn(minColumn), m_columns(std::max(1, columns)), m_spacing(spacing) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::add(QWidget* tile) {
    tile->setParent(this);
    m_tiles << tile;
    // A child added to a parent that is already visible stays hidden until it is shown.
    tile->show();
    arrange(width(), true);
    updateGeometry();
}

void TileGrid::clear() {
    // The tiles are deleted at once, so pointers taken from tiles() before this call are dangling
    // after it.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    updateGeometry();
}

void TileGrid::setColumns(int columns) {
    if (std::max(1, columns) == m_columns) return;
    m_columns = std::max(1, columns);
    updateGeometry();
    arrange(width(), true);
}

int TileGrid::columnsFor(int width) const {
    if (m_minColumn <= 0) return m_columns;
    // n columns take n minimum widths and n - 1 gaps, hence the spacing added on both sides: width
    // 300, minimum 90 and spacing 10 give 310 / 100 = 3.
    return std::max(1, (width + m_spacing) / (m_minColumn + m_spacing));
}

int TileGrid::arrange(int width, bool place) const {
    if (m_tiles.isEmpty()) return 0;
    const int columns = columnsFor(width);
    const double column = std::max(1.0, double(width - m_spacing * (columns - 1)) / columns);
    int y = 0;
    for (qsizetype start = 0; start < m_tiles.size(); start += columns) {
        int rowHeight = 0;
        for (qsizetype i = start; i < std::min(start + columns, m_tiles.size()); ++i) {
            QWidget* tile = m_tiles[i];
            const int h = tile->hasHeightForWidth() ? tile->heightForWidth(int(column)) : tile->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        if (place) {
            for (qsizetype i = start; i < std::min(start + columns, m_tiles.size()); ++i) {
                const int c = int(i - start);
                // Both edges are cut down from the exact position, so rounding doesn't add up
                // along the row.
                const int left = int(c * (column + m_spacing));
                const int right = int((c + 1) * (column + m_spacing) - m_spacing);
                m_tiles[i]->setGeometry(left, y, right - left, rowHeight);
            }
        }
        y += rowHeight + m_spacing;
    }
    // The loop adds a gap after the last row too, which is taken off here.
    return y - m_spacing;
}

int TileGrid::heightForWidth(int width) const { return arrange(width, false); }

QSize TileGrid::sizeHint() const {
    const int w = std::max(width(), m_minColumn > 0 ? m_minColumn : 100);
    return {w, heightForWidth(w)};
}

QSize TileGrid::minimumSizeHint() const { return {0, 0}; }

void TileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width(), true);
}
