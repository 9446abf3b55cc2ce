#pragma once

#include "settings/SettingsData.h"

#include <QWidget>

class IconTile;
class TextBlock;

// The left part of a settings row: the icon tile (when the row has an icon), the title and, when
// there is one, the wrapping subtitle; then at least 8 px of space and the trailing view, if any.
// In a tile section the tile is 34 px and filled and the title semibold; elsewhere 28 px, plain.
// It adds no insets of its own.
class RowHeader : public QWidget {
    Q_OBJECT
public:
    RowHeader(const Row& row, bool tile, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    IconTile* iconTile() const { return m_tile; }
    TextBlock* title() const { return m_title; }
    TextBlock* subtitle() const { return m_subtitle; }
    QWidget* trailing() const { return m_trailing; }

    static constexpr int kTileSize = 34;
    static constexpr int kPlainSize = 28;
    static constexpr int kSpacing = 12;
    // The least room between the text and the trailing view.
    static constexpr int kMinimumGap = 8;

private:
    IconTile* m_tile = nullptr;
    TextBlock* m_title = nullptr;
    TextBlock* m_subtitle = nullptr;
    QWidget* m_trailing = nullptr;
};
