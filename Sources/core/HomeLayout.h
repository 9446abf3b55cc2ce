#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>

// The arithmetic of the home card grid: how many columns and rows a number of cards takes, whether
// the first card spans both rows, and where each card sits. "home.columns" overrides the column count.
struct HomeLayout {
    int count = 0;

    struct Cell {
        int col = 0;
        int row = 0;
        bool tall = false;
        bool operator==(const Cell&) const = default;
    };

    int columns() const;
    int rows() const;
    bool tallFirst() const;
    Cell position(int index) const;
    // The card's frame in a grid area of that size, from its top-left corner.
    QRectF frame(int index, QSizeF area, double spacing) const;

    // A whole-text decimal integer ("+3", "-2", "12"), clamped to the column range; none otherwise.
    static std::optional<int> columnsSetting(const QString& text);
    // The automatic column count for a number of cards.
    static int autoColumns(int count);
};
