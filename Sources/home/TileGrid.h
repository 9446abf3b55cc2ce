#pragma once

#include <QList>
#include <QWidget>

// Children in rows of equal columns: as many columns of at least the minimum width as fit (or a
// fixed count), each row as tall as its tallest child at the column width.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    // minColumn > 0: adaptive columns; otherwise `columns` fixed columns.
    TileGrid(int minColumn, int columns, int spacing, QWidget* parent = nullptr);

    void add(QWidget* tile);
    // Deletes every tile.
    void clear();
    const QList<QWidget*>& tiles() const { return m_tiles; }
    int columnsFor(int width) const;
    // Another fixed count of columns (no effect on adaptive columns).
    void setColumns(int columns);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the tiles out at a width (when place is true) and returns the height they take.
    int arrange(int width, bool place) const;
    int m_minColumn;
    int m_columns;
    int m_spacing;
    QList<QWidget*> m_tiles;
};
