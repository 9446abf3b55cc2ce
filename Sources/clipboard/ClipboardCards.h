#pragma once

#include "ui/Card.h"

#include <QList>
#include <QUrl>
#include <QUuid>

class Clipboard;
class FileTile;
class LineButton;
class QHBoxLayout;
class QVBoxLayout;
class Shelf;
class TextLine;

// The home grid's "Clipboard" card: the four newest clips as rows; a click puts one back on the
// clipboard (an image clip its image) and moves it to the top.
class ClipboardCard : public Card {
    Q_OBJECT
public:
    ClipboardCard(Clipboard& clipboard, std::function<void()> open, QWidget* parent = nullptr);

    struct Row {
        QUuid id;
        LineButton* button;
    };
    const QList<Row>& rows() const { return m_shown; }
    TextLine* empty() const { return m_empty; }

    static constexpr int kRows = 4;

private:
    void rebuild();
    Clipboard& m_clipboard;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    QList<Row> m_shown;
    TextLine* m_empty = nullptr;
};

// The home grid's "Shelf" card: the first four shelved files as tiles to drag out, or where to drop
// some.
class ShelfCard : public Card {
    Q_OBJECT
public:
    ShelfCard(Shelf& shelf, std::function<void()> open, QWidget* parent = nullptr);

    const QList<FileTile*>& tiles() const { return m_tiles; }
    TextLine* empty() const { return m_empty; }

    static constexpr int kTiles = 4;
    static constexpr int kTileSize = 34;

private:
    void rebuild();
    Shelf& m_shelf;
    QWidget* m_body;
    QVBoxLayout* m_column;
    QList<FileTile*> m_tiles;
    TextLine* m_empty = nullptr;
};
