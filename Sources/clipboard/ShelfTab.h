#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class FileTile;
class PhoneSender;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class Shelf;
class StyledButton;

// A place files are dropped on: `over` while a drag with files hovers, and what the drop resolved
// to handed to `dropped`. Every drop is accepted at once.
class FileDropTarget : public QWidget {
    Q_OBJECT
public:
    explicit FileDropTarget(QWidget* parent = nullptr);
    bool over() const { return m_over; }

protected:
    virtual void dropped(const QList<QUrl>& urls) = 0;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_over = false;
};

// The drop zone of the shelf: a dashed outline that brightens while files hover over it, the
// files as tiles with the buttons under them, or one browse button filling the zone when empty.
class ShelfDropZone : public FileDropTarget {
    Q_OBJECT
public:
    explicit ShelfDropZone(Shelf& shelf, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dropped(const QList<QUrl>& urls) override;

private:
    Shelf& m_shelf;
};

// Sends files to a phone with KDE Connect: files dropped on it (they are not shelved), or the
// whole shelf on a click. Without KDE Connect it is drawn disabled and says so.
class PhoneTile : public FileDropTarget {
    Q_OBJECT
public:
    PhoneTile(Shelf& shelf, PhoneSender& sender, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    static constexpr const char* kLabel = "Send to Phone";

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropped(const QList<QUrl>& urls) override;

private:
    Shelf& m_shelf;
    PhoneSender& m_sender;
};

// The shelf tab: the drop zone with the tiles of the shelved files and the Add, Zip All, To JPEG,
// To PNG and Clear buttons, and the tile that sends files to a phone beside it.
class ShelfTab : public QWidget {
    Q_OBJECT
public:
    explicit ShelfTab(QWidget* parent = nullptr);
    ShelfTab(Shelf& shelf, QWidget* parent = nullptr);
    ShelfTab(Shelf& shelf, PhoneSender& sender, QWidget* parent = nullptr);

    // Asks for files to add; the standard one runs a file dialog. Replaceable for tests.
    void setBrowse(std::function<QList<QUrl>()> browse) { m_browse = std::move(browse); }
    void browse();

    QList<FileTile*> tiles() const { return m_tiles; }
    bool showsEmpty() const;
    ShelfDropZone* zone() const { return m_zone; }
    PhoneTile* phoneTile() const { return m_phone; }
    // The row's button by its title.
    StyledButton* button(const QString& title) const;

private:
    void rebuild();

    Shelf& m_shelf;
    PhoneSender& m_sender;
    std::function<QList<QUrl>()> m_browse;
    ShelfDropZone* m_zone = nullptr;
    PhoneTile* m_phone = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_emptyPage = nullptr;
    QWidget* m_filesPage = nullptr;
    QWidget* m_tileHost = nullptr;
    QHBoxLayout* m_tileRow = nullptr;
    QList<FileTile*> m_tiles;
    QList<StyledButton*> m_buttons;
};
