#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class FileTile;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class Shelf;
class StyledButton;

// The drop zone of the shelf: a dashed outline that brightens while files hover over it, the
// files as tiles with the buttons under them, or one browse button filling the zone when empty.
class ShelfDropZone : public QWidget {
    Q_OBJECT
public:
    explicit ShelfDropZone(Shelf& shelf, QWidget* parent = nullptr);
    bool over() const { return m_over; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Shelf& m_shelf;
    bool m_over = false;
};

// AirDrop has no counterpart on Linux: the tile is there, disabled, and says so.
class AirDropTile : public QWidget {
    Q_OBJECT
public:
    explicit AirDropTile(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {72, 72 + 6 + 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The shelf tab: the drop zone with the tiles of the shelved files and the Add, Zip All, To JPEG,
// To PNG and Clear buttons, and the AirDrop tile beside it.
class ShelfTab : public QWidget {
    Q_OBJECT
public:
    explicit ShelfTab(QWidget* parent = nullptr);
    ShelfTab(Shelf& shelf, QWidget* parent = nullptr);

    // Asks for files to add; the standard one runs a file dialog. Replaceable for tests.
    void setBrowse(std::function<QList<QUrl>()> browse) { m_browse = std::move(browse); }
    void browse();

    QList<FileTile*> tiles() const { return m_tiles; }
    bool showsEmpty() const;
    ShelfDropZone* zone() const { return m_zone; }
    AirDropTile* airDrop() const { return m_airDrop; }
    // The row's button by its title.
    StyledButton* button(const QString& title) const;

private:
    void rebuild();

    Shelf& m_shelf;
    std::function<QList<QUrl>()> m_browse;
    ShelfDropZone* m_zone = nullptr;
    AirDropTile* m_airDrop = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_emptyPage = nullptr;
    QWidget* m_filesPage = nullptr;
    QWidget* m_tileHost = nullptr;
    QHBoxLayout* m_tileRow = nullptr;
    QList<FileTile*> m_tiles;
    QList<StyledButton*> m_buttons;
};
